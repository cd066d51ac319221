#pragma once

#include <QGroupBox>

#include "editors/ui/bound_grid.h"

class QButtonGroup;

namespace panlink {

// The shape of an output's triggers: the cells of the grid (inputs row by row), and the partitions the
// first row names in "Strefy" mode with the bits that hold them ("opcje_wy1.3-0" on the Tarn).
struct TriggerShape {
    int rows = 4;
    int columns = 4;
    int partitions = 4;
    const char* partitionBits = ".3-0";
};

// The trigger panel of the selected output: which of "Wszystko", "Strefy", "Wejścia" applies and the
// partitions or inputs that trigger it. The output is the current row of the output grid.
class TriggerPanel : public QGroupBox, public BoundControl {
public:
    TriggerPanel(FieldBinding& binding, BoundGrid* outputs, TriggerShape shape, QWidget* parent);

    int output() const { return output_; }
    int mode() const { return mode_; }
    void choose(int mode);
    void refill() override;

private:
    uint8_t capability() const;
    int modeFromImage() const;
    bool cellActive(int row) const { return mode_ == 2 || (mode_ == 1 && row == 0); }
    std::string inputsField() const;
    std::string partitionsField() const;
    std::string cellField(int row) const;
    int cellMember(int row, int column) const;
    bool cellOn(int row, int column) const;
    QString cellText(int row, int column) const;
    void flip(int row, int column);

    FieldBinding& binding_;
    BoundGrid* outputs_;
    TriggerShape shape_;
    QButtonGroup* modes_;
    BoundGrid* cells_;
    int output_ = 1;
    int mode_ = 0;
    int chosen_ = -1;  // the mode chosen for an output whose image says "Wszystko"
    bool filling_ = false;
};

}  // namespace panlink
