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
    const int rows = std::clamp(static_cast<int>(items.size()), 3, 15);
    list_->setMinimumHeight(rows * list_->fontMetrics().height() + 8);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Otwórz"), QDialogButtonBox::AcceptRole);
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
