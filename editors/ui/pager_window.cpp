/*
 * A dialog that picks a pager service and edits its identification digits. It reads the stored
 * digits from the workspace when it is built and writes them back only through "OK". The stored
 * digits choose the starting service. Any service past the first fills in its own fixed parameters
 * and locks the field, while the first item leaves the field open for typing.
 */
#include "editors/ui/pager_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "editors/pager_service.h"
#include "editors/ui/bound_controls.h"
#include "editors/ui/edit_masks.h"

namespace panlink {

// The combo items are added in the order of pagerServices(), so an item's index is also the
// service's position in that list; chooseType relies on this when it indexes the list.
TFormPager::TFormPager(FieldBinding& binding, QWidget* parent)
    : QDialog(parent), binding_(binding), types_(new QComboBox(this)), parameters_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TFormPager"));
    setWindowTitle(QStringLiteral("Pager"));
    auto* layout = new QFormLayout(this);
    types_->setObjectName(QStringLiteral("typPagera"));
    for (const auto& service : pagerServices())
        types_->addItem(QString::fromUtf8(service.name.data(), static_cast<qsizetype>(service.name.size())));
    parameters_->setObjectName(QStringLiteral("parametryIdentyfikacji"));
    // Twelve hex digits shown in pairs; only hex digits can be typed.
    parameters_->setInputMask(qtInputMask(QStringLiteral(">AA\\-AA\\-AA\\-AA\\-AA\\-AA;0;_"))
                                  .replace(QLatin1Char('N'), QLatin1Char('H')));
    layout->addRow(tr("Typ pagera:"), types_);
    layout->addRow(tr("Parametry identyfikacji:"), parameters_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormPager::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormPager::reject);
    layout->addRow(buttons);

    // The stored digits decide the starting item; its enum value is used directly as the combo
    // index. Only item 0 leaves the field writable.
    const std::string stored = pagerParameters(binding_.workspace());
    parameters_->setText(QString::fromStdString(stored));
    const auto type = static_cast<int>(pagerServiceOf(stored));
    types_->setCurrentIndex(type);
    parameters_->setReadOnly(type != 0);
    // Only `activated` is connected, so the setCurrentIndex above does not run chooseType and does
    // not overwrite the stored digits.
    connect(types_, &QComboBox::activated, this, &TFormPager::chooseType);
}

void TFormPager::chooseType(int index) {
    // Item 0 keeps the digits and lets the engineer type them.
    if (index > 0) {
        const auto& parameters = pagerServices()[static_cast<std::size_t>(index)].parameters;
        parameters_->setText(QString::fromUtf8(parameters.data(), static_cast<qsizetype>(parameters.size())));
    }
    parameters_->setReadOnly(index != 0);
}

// The mask shows the dashes as separators, so text() holds them; removing them leaves only the
// digits for storage. The dialog closes as accepted whether or not anything was stored, and only a
// successful store announces a change.
void TFormPager::accept() {
    QString digits = parameters_->text();
    digits.remove(QLatin1Char('-'));
    if (storePagerParameters(binding_.workspace(), digits.toStdString()))
        binding_.announceChange();
    QDialog::accept();
}

}  // namespace panlink
