#pragma once

#include <array>

#include "online/ui/keypad_window.h"
#include "online/ui/panel_keypads.h"

namespace panlink {

// `TFormKeypadVela`: the Vela's keypad. It gathers the keys into commands (a code and "#" or "*", single keys
// in the programming modes), shows five input LEDs, ALARM, DOZÓR, ZASILANIE, AWARIA and PROGRAM, the panel's
// running clock in its caption, and plays the beeps the panel asks for.
class TFormKeypadVela : public KeypadWindow {
    Q_OBJECT
public:
    TFormKeypadVela(Workbench& workbench, QWidget* parent);

    Led* inputLed(int input) const { return inputs_[static_cast<std::size_t>(input)]; }
    Led* alarmLed() const { return alarm_; }
    Led* armedLed() const { return armed_; }
    Led* powerLed() const { return power_; }
    Led* troubleLed() const { return trouble_; }
    Led* programLed() const { return program_; }
    QLabel* serviceLabel() const { return service_; }
    LampGrid* inputLamps() const { return inputLamps_; }
    LampGrid* systemLamps() const { return system_; }
    const OutputLamp& outputLamp(int output) const { return outputs_[static_cast<std::size_t>(output)]; }

protected:
    void buildFace(QVBoxLayout& face) override;
    void buildDetails(QVBoxLayout& details) override;
    void stepLeds(uint8_t step) override;
    void refreshDetails() override;
    void refreshCaption() override;
    void refreshGrid() override;
    QString positionName() const override { return QStringLiteral("Manipulator Vela"); }
    void showEvent(class QShowEvent* event) override;

private:
    bool inputInUse(int input) const;

    std::array<Led*, 5> inputs_{};
    Led* alarm_ = nullptr;
    Led* armed_ = nullptr;
    Led* power_ = nullptr;
    Led* trouble_ = nullptr;
    Led* program_ = nullptr;
    QLabel* service_ = nullptr;
    LampGrid* inputLamps_ = nullptr;
    LampGrid* system_ = nullptr;
    std::array<OutputLamp, 3> outputs_{};
};

}  // namespace panlink
