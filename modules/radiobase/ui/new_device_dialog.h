#pragma once

#include <QDialog>
#include <optional>

#include "core/host.h"
#include "modules/radiobase/hubra_registry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace panlink {

class Workbench;
class Workspace;
namespace radiobase {
class HubraLink;
}

// "Nowe urządzenie" (`TFormNowaCz`): registers wireless devices one after another. The installer types the
// serial number from the device's label and violates its tamper; the device transmits, the base reports
// it, and when the serial numbers agree "Następna" puts it into the first free slots its type needs. While
// the dialog is shown the radio base window does not poll; closing it writes what was registered and asks
// the base to synchronise its devices.
class TFormNowaCz : public QDialog {
    Q_OBJECT
public:
    TFormNowaCz(Workbench& workbench, radiobase::HubraLink& link, QWidget* parent = nullptr);
    ~TFormNowaCz() override;

    // The base reported a heard device (the window passes the link's event on).
    void deviceHeard();
    // Devices registered since the dialog opened.
    int registered() const { return registered_; }
    // A heard device agreed with the typed serial: "Następna" registers it.
    bool deviceAccepted() const { return accepted_.has_value(); }

signals:
    // A device went into the working data.
    void deviceRegistered(int firstSlot);

protected:
    void done(int result) override;

private:
    void restart();
    // The dialog's 500 ms timer runs on the engine's scheduler, as the link's own timer does.
    void startTimer();
    void stopTimer();
    void tick();
    void say(const QString& text, const QColor& colour);
    void next();
    std::optional<uint32_t> typedSerial() const;

    Workbench& workbench_;
    Workspace& ws_;
    radiobase::HubraLink& link_;
    Scheduler& scheduler_;
    TimerId timer_ = 0;
    int ticks_ = 0;
    std::optional<radiobase::HeardDevice> accepted_;
    int registered_ = 0;
    bool finished_ = false;

    QLabel* prompt_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QLabel* type_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* output_ = nullptr;
    QSpinBox* input_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace panlink
