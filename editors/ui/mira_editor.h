#pragma once

#include "editors/ui/family_editor.h"

namespace panlink {

class PageSketch;

// The Mira editor (`TFormMira`): the pages of a Mira 2, Mira+ or Mira 6 configuration, bound to the Mira
// map. The names the keypad shows live in keypad memory 1 and are edited on "Nazwy"; no transfer moves them.
class TFormMira : public FamilyEditor {
    Q_OBJECT
public:
    explicit TFormMira(Workspace& workspace, QWidget* parent = nullptr);

private:
    QWidget* optionsPage();
    QWidget* namesPage();
    QWidget* inputsPage();
    QWidget* partitionsPage();
    QWidget* outputsPage();
    QWidget* monitoringPage();
    QWidget* notificationPage();
    bool mira6() const;
};

}  // namespace panlink
