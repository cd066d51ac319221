#pragma once

#include "editors/ui/family_editor.h"

namespace panlink {

// The Vela editor (`TFormVela`): the pages of a Vela configuration, bound to the Vela map resolved for the
// firmware revision of the data (`VelaVersionIndex`), so the controls of another revision follow a read or
// an open without reopening the window.
class TFormVela : public FamilyEditor {
    Q_OBJECT
public:
    explicit TFormVela(Workspace& workspace, QWidget* parent = nullptr);

private:
    QWidget* optionsPage();
    QWidget* inputsOutputsPage();
    QWidget* monitoringPage();
    // The larger telephone character set comes with revision 10.
    bool extendedDialSet();
};

}  // namespace panlink
