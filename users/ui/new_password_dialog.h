#pragma once

#include <QDialog>

#include "users/new_passwords.h"

class QLineEdit;
class QToolButton;

namespace panlink {

class Workspace;

// `TFormNewPswd`, "UWAGA!": proposes installation-specific communication passwords after a read or write
// found the panel's ones factory-made or claimed by another installation's data. "Zapisz" puts the fields of
// full length into the working image; the main window then writes the panel.
class TFormNewPswd : public QDialog {
    Q_OBJECT
public:
    TFormNewPswd(Workspace& workspace, const NewPasswordProposal& proposal, QWidget* parent = nullptr);

    QLineEdit* panelField() const { return panel_; }
    QLineEdit* computerField() const { return computer_; }
    QToolButton* revealButton() const { return reveal_; }
    // "Zapisz", as the button does: what went into the image.
    NewPasswordsStored save();

signals:
    // The passwords are in the working image (after "Zapisz").
    void saved(const NewPasswordsStored& stored);

private:
    Workspace& ws_;
    bool computerFixed_;
    QLineEdit* panel_ = nullptr;
    QLineEdit* computer_ = nullptr;
    QToolButton* reveal_ = nullptr;
};

}  // namespace panlink
