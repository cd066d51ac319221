#pragma once

#include <QDialog>

#include "editors/ui/bound_controls.h"
#include "editors/ui/bound_grid.h"

namespace panlink {

// The keypad input-display window (`TFormLcdWe`) of one keypad: with the panel-style input display the
// number of inputs each partition shows and the two state symbols; otherwise the inputs each partition
// shows and the six state symbols of the keypad-style display. Every change is stored at once.
class TFormLcdWe : public QDialog {
    Q_OBJECT
public:
    // Works through the editor's binding, so its changes highlight against the same unchanged state.
    TFormLcdWe(FieldBinding& binding, int keypad, const QString& caption, QWidget* parent = nullptr);
    FieldBinding& binding() { return binding_; }
    BoundGrid* limits() const { return limits_; }
    BoundGrid* selection() const { return selection_; }
    BoundGrid* symbols() const { return symbols_; }

private:
    FieldBinding& binding_;
    BoundPage* page_;
    BoundGrid* limits_ = nullptr;
    BoundGrid* selection_ = nullptr;
    BoundGrid* symbols_ = nullptr;
};

}  // namespace panlink
