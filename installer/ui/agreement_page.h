#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace panlink::installer {

// An agreement page: the agreement as read-only scrolling text, the choice to accept it or not (not at
// first), "Dalej" (enabled only while accepted; ends the page with Accepted) and "Anuluj". Created once, so a
// choice made stays when the page is shown again.
class AgreementPage : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString caption;
        QString agreement;
        QString accept;
        QString decline;
        QString next;
        QString cancel;
    };
    AgreementPage(const Texts& texts, QWidget* parent);

    QRadioButton* acceptButton() const { return accept_; }
    QRadioButton* declineButton() const { return decline_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QPlainTextEdit* text_;
    QRadioButton* accept_;
    QRadioButton* decline_;
    QPushButton* next_;
    QPushButton* cancel_;
};

// The Polish agreement page, "Umowa licencyjna".
class TFormLicencja : public AgreementPage {
    Q_OBJECT
public:
    explicit TFormLicencja(QWidget* parent);
};

// The English agreement page, "Licence agreement".
class TFormLicencjaE : public AgreementPage {
    Q_OBJECT
public:
    explicit TFormLicencjaE(QWidget* parent);
};

}  // namespace panlink::installer
