#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"

namespace panlink {

// The local Tarn connection (`TFormRsCon`, "Połącz z Tarn"): brings a Tarn without a keypad into service
// mode over the direct cable. The installer powers the panel down, puts the jumper on the RESET pins and
// powers it up while the program keeps sending "?"; the panel's first answer asks for the jumper to come
// off, and its answer to a troubles request confirms the connection. `TransferState` is not changed: the
// direct-cable commands are used as usual afterwards.
//
// While the window shows, every receive on the direct cable comes here (the routing's direct on-line
// receiver). With a Mira data set open the same window only tells how to start the Mira's service function.
class LocalTarnWizard {
public:
    static constexpr Millis kProbeInterval{20};
    static constexpr Millis kTroublesInterval{500};

    LocalTarnWizard(Workspace& workspace, TSerialPort& port, Scheduler& scheduler);
    ~LocalTarnWizard();
    LocalTarnWizard(const LocalTarnWizard&) = delete;
    LocalTarnWizard& operator=(const LocalTarnWizard&) = delete;

    // The window opens: step 0 at once.
    void show();
    // "OK": the next step, or closes the window after the last one (or for a kind that is not a Tarn).
    void pressOk();
    // "Anuluj", or the window closed any other way: the probes stop and the step goes back to 0.
    void close();

    bool showing() const { return showing_; }
    int step() const { return step_; }
    bool miraInstructions() const { return mira_; }
    std::string caption() const;
    // "Port: " and the direct port's name.
    std::string portLine() const;
    const std::vector<std::string>& lines() const { return lines_; }
    bool okEnabled() const { return okEnabled_; }
    bool cancelEnabled() const { return cancelEnabled_; }

    // The window redraws when this is called; `closeWindow` asks it to close (after the last "OK").
    std::function<void()> changed;
    std::function<void()> closeWindow;

    // The direct-cable reply handler while the window shows.
    void onReceive(RingBuffer& ring);

private:
    void stepAction(int step);
    void startProbes(Millis interval, std::vector<uint8_t> probe);
    void stopProbes();
    void probe();
    void notify();
    std::string tr(std::string_view text) const { return ws_.tr(text); }

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    bool showing_ = false;
    bool mira_ = false;
    int step_ = 0;
    std::vector<std::string> lines_;
    bool okEnabled_ = false;
    bool cancelEnabled_ = false;
    TimerId timer_ = 0;
    Millis interval_{0};
    std::vector<uint8_t> probe_;
    TSerialPort::ReceiveHandler previousReceiver_;
};

}  // namespace panlink
