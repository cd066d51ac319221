#pragma once

#include <QButtonGroup>
#include <array>
#include <vector>

#include "online/keypad_display.h"
#include "online/ui/keypad_window.h"

class QFrame;
class QGridLayout;

namespace panlink {

// An output of the details panel: its lamp and the label that says whether it is on or faulty.
struct OutputLamp {
    Lamp* lamp = nullptr;
    QLabel* label = nullptr;
};

// What the Tarn and Mira keypads share: the details panel with the inputs, partitions and outputs from
// `OnlineStatus`, their hints from the LCD keypad's names, and the diagnostic grid.
class PanelKeypadWindow : public KeypadWindow {
    Q_OBJECT
public:
    PanelKeypadWindow(Workbench& workbench, KeypadFamily family, QWidget* parent);

    LampGrid* inputLamps() const { return inputs_; }
    LampGrid* partitionLamps() const { return partitions_; }
    const OutputLamp& outputLamp(int output) const { return outputs_[static_cast<std::size_t>(output)]; }
    QLabel* serviceLabel() const { return service_; }

protected:
    int inputCount() const { return family() == KeypadFamily::Tarn ? 16 : 8; }
    int partitionCount() const { return family() == KeypadFamily::Tarn ? 4 : 2; }
    int outputCount() const { return family() == KeypadFamily::Tarn ? 6 : 5; }

    void buildDetails(QVBoxLayout& details) override;
    void refreshDetails() override;
    void refreshGrid() override;
    void showEvent(class QShowEvent* event) override;

    // The black display panel of the face with its LEDs in a grid, and the "SERVICE" label.
    QFrame* displayPanel(QGridLayout*& grid);
    Led* addLed(QGridLayout& grid, int row, int column, const QString& caption, const QColor& colour);

    QLabel* service_ = nullptr;

private:
    bool inputInUse(int input) const;
    bool partitionInUse(int partition) const;
    void loadHints();
    void refreshOutput(OutputLamp& output, int number, bool fresh, uint8_t state);

    LampGrid* inputs_ = nullptr;
    LampGrid* partitions_ = nullptr;
    std::vector<OutputLamp> outputs_;
};

// `TFormKeypad`: the Tarn's keypad. Four keypads, one per partition A to D; the letters (buttons or keys)
// choose the one on screen, to which the keys go and whose LEDs show.
class TFormKeypad : public PanelKeypadWindow {
    Q_OBJECT
public:
    TFormKeypad(Workbench& workbench, QWidget* parent);

    QAbstractButton* partitionButton(int keypad) const { return partitionButtons_.button(keypad); }
    Led* inputLed(int input) const { return inputLeds_[static_cast<std::size_t>(input)]; }
    Led* partitionLed(int partition) const { return partitionLeds_[static_cast<std::size_t>(partition)]; }
    Led* alarmLed() const { return alarm_; }
    Led* troubleLed() const { return trouble_; }

protected:
    void buildFace(QVBoxLayout& face) override;
    void stepLeds(uint8_t step) override;
    void refreshCaption() override;
    QString positionName() const override { return QStringLiteral("Manipulator Tarn"); }
    void afterClose() override;
    bool extraKey(int key) override;
    void showEvent(class QShowEvent* event) override;

private:
    void selectKeypad(int keypad);

    QButtonGroup partitionButtons_;
    std::array<Led*, 16> inputLeds_{};
    std::array<Led*, 4> partitionLeds_{};
    Led* alarm_ = nullptr;
    Led* trouble_ = nullptr;
};

// `TFormkeypadMira`: the Mira's keypad, one keypad with the LEDs of eight inputs, the two partitions' armed
// and alarm LEDs, ZASILANIE, AWARIA and TELEFON.
class TFormkeypadMira : public PanelKeypadWindow {
    Q_OBJECT
public:
    TFormkeypadMira(Workbench& workbench, QWidget* parent);

    // LEDs 1 to 12 (index 0 to 11): the inputs, then "A" and "B" of "-DOZOR-" and of "-ALARM-".
    Led* led(int index) const { return leds_[static_cast<std::size_t>(index)]; }
    Led* powerLed() const { return power_; }
    Led* troubleLed() const { return trouble_; }
    Led* telephoneLed() const { return telephone_; }

protected:
    void buildFace(QVBoxLayout& face) override;
    void stepLeds(uint8_t step) override;
    void refreshCaption() override;
    QString positionName() const override { return QStringLiteral("Manipulator Mira"); }

private:
    std::array<Led*, 12> leds_{};
    Led* power_ = nullptr;
    Led* trouble_ = nullptr;
    Led* telephone_ = nullptr;
};

}  // namespace panlink
