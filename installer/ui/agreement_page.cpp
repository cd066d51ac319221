/*
 * Builds a modal licence dialog from a Texts bundle: a read-only agreement text, an accept/decline
 * radio pair, and Next and Cancel buttons. Next is enabled only while accept is checked. Next
 * accepts the dialog and Cancel rejects it, so the dialog's result says whether the user agreed.
 * TFormLicencja and TFormLicencjaE fill the bundle with Polish and English literals and the
 * matching licence resource, and set their own object names.
 */
#include "installer/ui/agreement_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "installer/ui/setup_resources.h"

namespace panlink::installer {

AgreementPage::AgreementPage(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts.caption);
    setModal(true);
    // The dialog is the parent, so it owns the text and deletes it with itself.
    text_ = new QPlainTextEdit(texts.agreement, this);
    text_->setObjectName(QStringLiteral("agreement"));
    text_->setReadOnly(true);
    text_->setAccessibleName(texts.caption);

    // Both radio buttons share this box, so they are auto-exclusive: checking one unchecks the
    // other.
    auto* choice = new QGroupBox(this);
    accept_ = new QRadioButton(texts.accept, choice);
    accept_->setObjectName(QStringLiteral("accept"));
    decline_ = new QRadioButton(texts.decline, choice);
    decline_->setObjectName(QStringLiteral("decline"));
    // Decline starts checked and Next starts disabled, so nothing is accepted until the user picks
    // accept.
    decline_->setChecked(true);
    auto* choiceLayout = new QHBoxLayout(choice);
    choiceLayout->addWidget(accept_);
    choiceLayout->addWidget(decline_);
    choiceLayout->addStretch();

    next_ = new QPushButton(texts.next, this);
    next_->setObjectName(QStringLiteral("next"));
    // Enter presses Next, but a disabled default button is not clicked.
    next_->setDefault(true);
    next_->setEnabled(false);
    cancel_ = new QPushButton(texts.cancel, this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    // The button follows the checked state, whichever way the choice was made.
    connect(accept_, &QRadioButton::toggled, next_, &QPushButton::setEnabled);
    connect(next_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    // A stretch factor of 1 gives the agreement text all the extra height when the window grows.
    layout->addWidget(text_, 1);
    layout->addWidget(choice);
    layout->addLayout(buttons);
    setMinimumSize(440, 320);
    resize(560, 420);
}

// The "&" in "&Dalej" makes Alt+D press Next.
TFormLicencja::TFormLicencja(QWidget* parent)
    : AgreementPage({.caption = QStringLiteral("Umowa licencyjna"),
                     .agreement = setupResourceText(QStringLiteral("licence_pl.txt")),
                     .accept = QStringLiteral("akceptuję umowę"),
                     .decline = QStringLiteral("nie akceptuję"),
                     .next = QStringLiteral("&Dalej"),
                     .cancel = QStringLiteral("Anuluj")},
                    parent) {
    setObjectName(QStringLiteral("TFormLicencja"));
}

// "C&ancel" makes Alt+A press Cancel, and "&Next" makes Alt+N press Next.
TFormLicencjaE::TFormLicencjaE(QWidget* parent)
    : AgreementPage({.caption = QStringLiteral("Licence agreement"),
                     .agreement = setupResourceText(QStringLiteral("licence_en.txt")),
                     .accept = QStringLiteral("I accept"),
                     .decline = QStringLiteral("I do not accept"),
                     .next = QStringLiteral("&Next"),
                     .cancel = QStringLiteral("C&ancel")},
                    parent) {
    setObjectName(QStringLiteral("TFormLicencjaE"));
}

}  // namespace panlink::installer
