#include "shell/ui/file_choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace panlink {

TFormIdList::TFormIdList(const QString& heading, const QStringList& items, QWidget* parent)
    : QDialog(parent), heading_(new QLabel(heading, this)), list_(new QListWidget(this)) {
    setWindowTitle(tr("Wybierz"));
    setObjectName(QStringLiteral("TFormIdList"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    // The caller hands the entries in the order it will read the answer in; sorting here would lose that.
    list_->addItems(items);
    if (!items.isEmpty())
        list_->setCurrentRow(0);
    // Sized to its entries: one row when nothing matches, a scroll bar beyond fifteen.
    const int rows = std::clamp(static_cast<int>(items.size()), 1, 15);
    const int rowHeight = items.isEmpty() ? list_->fontMetrics().height() + 2 : list_->sizeHintForRow(0);
    list_->setFixedHeight(rows * rowHeight + 2 * list_->frameWidth());
    list_->setMinimumWidth(260);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(tr("Otwórz"), QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("otworz"));
    open->setEnabled(!items.isEmpty());
    buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TFormIdList::chosenRow() const {
    return result() == QDialog::Accepted ? list_->currentRow() : -1;
}

}  // namespace panlink
