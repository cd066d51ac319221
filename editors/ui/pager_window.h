#pragma once

#include <QDialog>

#include "editors/ui/field_binding.h"

class QComboBox;
class QLineEdit;

namespace panlink {

// The pager service window (`TFormPager`): the service type and its identification parameters. "OK"
// stores twelve digits; anything shorter stores nothing; "Anuluj" discards.
class TFormPager : public QDialog {
    Q_OBJECT
public:
    TFormPager(FieldBinding& binding, QWidget* parent = nullptr);
    QComboBox* types() const { return types_; }
    QLineEdit* parameters() const { return parameters_; }
    // "OK": stores the parameters when the field holds all twelve digits.
    void accept() override;

private:
    void chooseType(int index);

    FieldBinding& binding_;
    QComboBox* types_;
    QLineEdit* parameters_;
};

}  // namespace panlink
