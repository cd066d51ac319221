#pragma once

#include <QPointer>
#include <QWidget>

#include "online/online_service.h"
#include "online/ui/keypad_parts.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;

namespace panlink {

class Workbench;
class TLCDBip;
class TFormAwarie;

// What the three keypad windows share: the face's keys (mouse, keyboard and screen reader), the entry
// display, the 128-ms LED timer and the 500-ms details timer, the buttons under the face, the details panel
// and the diagnostic grid, and the on-line cycle, which starts when the window shows and ends when it
// closes. The windows only draw the on-line state and queue keys; the on-line service polls the panel.
class KeypadWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLedTickMs = 128;
    static constexpr int kDetailsTickMs = 500;

    KeypadWindow(Workbench& workbench, KeypadFamily family, QWidget* parent);
    ~KeypadWindow() override;

    KeypadFamily family() const { return family_; }
    QPushButton* keyButton(uint8_t code) const { return keys_->key(code); }
    QPushButton* troublesButton() const { return troubles_; }
    QPushButton* clockButton() const { return clock_; }
    QPushButton* detailsButton() const { return details_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* entryDisplay() const { return entry_; }
    QWidget* detailsPanel() const { return detailsPanel_; }
    QTableWidget* diagnosticGrid() const { return grid_; }
    TLCDBip* beeper() const { return beeper_; }
    TFormAwarie* troublesWindow() const;

    // One LED step and one details refresh, as the timers run them; the redraw benchmark calls them directly.
    void ledTick();
    void detailsTick();

signals:
    // The window closed and ended the on-line cycle.
    void closedOnline();

protected:
    // The family's face (LEDs, partition buttons) above the keys, and its details panel.
    virtual void buildFace(QVBoxLayout& face) = 0;
    virtual void buildDetails(QVBoxLayout& details) = 0;
    // The LEDs at step s of the blink cycle; the details lamps; the caption.
    virtual void stepLeds(uint8_t step) = 0;
    virtual void refreshDetails() = 0;
    virtual void refreshCaption() = 0;
    virtual void refreshGrid() = 0;
    // The name the window's position is kept under.
    virtual QString positionName() const = 0;
    // After the window closed (the Tarn offers the end of the on-line mode).
    virtual void afterClose();
    // A key of the computer's keyboard not taken by the keypad (the Tarn's partition letters); true when
    // used.
    virtual bool extraKey(int key) {
        (void)key;
        return false;
    }
    // A key pressed: queued for the keypad on screen, with the key click.
    void press(uint8_t code, KeyInput input);

    void showEvent(class QShowEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;
    void mouseDoubleClickEvent(class QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Workbench& workbench_;
    OnlineService& online_;
    Workspace& ws_;

private:
    void build();
    void toggleDetails();
    void onlineEvent(OnlineEvent event);
    void showTroubles();
    void showClock();

    KeypadFamily family_;
    KeyPad* keys_ = nullptr;
    QLabel* entry_ = nullptr;
    QPushButton* troubles_ = nullptr;
    QPushButton* clock_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* close_ = nullptr;
    QWidget* detailsPanel_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTimer* ledTimer_ = nullptr;
    QTimer* detailsTimer_ = nullptr;
    TLCDBip* beeper_ = nullptr;
    QPointer<TFormAwarie> troublesWindow_;
    uint8_t step_ = 128;
    int listener_ = 0;
    bool running_ = false;
};

// Fills a diagnostic grid cell with a byte as bits: "x" for 1, "." for 0, bit 0 first (Tarn, Mira) or bit 7
// first (Vela).
QString bitText(uint8_t byte, bool highFirst);

}  // namespace panlink
