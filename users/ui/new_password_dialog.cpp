/*
 * Builds the UWAGA! dialog from a NewPasswordProposal: a notice, two monospace hexadecimal fields
 * sized to the proposal's length, and the Zapisz and Anuluj buttons. The computer field is masked,
 * disabled when the proposal marks it fixed, and shown in the clear only while the reveal button
 * is held. Zapisz passes both texts to storeNewPasswords, emits saved with what went into the
 * image, then closes with accept. Anuluj rejects without touching the image.
 */
#include "users/ui/new_password_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/workspace.h"

namespace panlink {

TFormNewPswd::TFormNewPswd(Workspace& workspace, const NewPasswordProposal& proposal, QWidget* parent)
    : QDialog(parent), ws_(workspace), computerFixed_(proposal.computerFixed) {
    setObjectName(QStringLiteral("TFormNewPswd"));
    setWindowTitle(tr("UWAGA!"));
    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(tr("Hasła komunkacji zawarte w danych centrali są takie same, jak w danych "
                                 "innego systemu alarmowego, lub są to hasła fabryczne.") +
                                  QLatin1Char('\n') + tr("Zalecana jest zamiana haseł na inne."),
                              this);
    notice->setWordWrap(true);
    notice->setMinimumWidth(420);
    layout->addWidget(notice);

    auto* group = new QGroupBox(tr("Nowe hasła"), this);
    auto* form = new QFormLayout(group);
    const int length = static_cast<int>(proposal.length);
    // Allows zero up to length hexadecimal digits, so a field can pass through a shorter state
    // while being edited; for a length of 16 the pattern is [0-9A-Fa-f]{0,16}. Only full-length
    // text is stored later.
    const QString pattern = QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(length);
    const auto makeField = [&](const std::string& text) {
        auto* field = new QLineEdit(QString::fromStdString(text), group);
        field->setMaxLength(length);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
        QFont mono = field->font();
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::TypeWriter);
        field->setFont(mono);
        // Leaves room for 18 wide characters, a little more than a 16-digit password.
        field->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
        return field;
    };
    panel_ = makeField(proposal.panel);
    panel_->setObjectName(QStringLiteral("panelPassword"));
    form->addRow(tr("Hasło komunikacji centrali:"), panel_);

    computer_ = makeField(proposal.computer);
    computer_->setObjectName(QStringLiteral("computerPassword"));
    computer_->setEchoMode(QLineEdit::Password);
    // A fixed computer password stays in the field as proposed but cannot be edited, and save
    // leaves it alone through computerFixed_.
    computer_->setEnabled(!proposal.computerFixed);
    reveal_ = new QToolButton(group);
    reveal_->setObjectName(QStringLiteral("reveal"));
    reveal_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    reveal_->setToolTip(tr("Pokaż hasło (przytrzymaj)"));
    // The password shows only while the button is held.
    connect(reveal_, &QToolButton::pressed, this, [this] { computer_->setEchoMode(QLineEdit::Normal); });
    connect(reveal_, &QToolButton::released, this, [this] { computer_->setEchoMode(QLineEdit::Password); });
    auto* row = new QHBoxLayout;
    row->addWidget(computer_, 1);
    row->addWidget(reveal_);
    form->addRow(tr("Hasło komunikacji komp.:"), row);
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("Zapisz"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    save->setDefault(true);
    // Saving happens before accept, so listeners of saved see the image already changed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        emit saved(this->save());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

NewPasswordsStored TFormNewPswd::save() {
    return storeNewPasswords(ws_, panel_->text().toStdString(), computer_->text().toStdString(),
                             computerFixed_);
}

}  // namespace panlink
