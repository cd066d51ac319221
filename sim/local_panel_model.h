#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sim/device_model.h"
#include "sim/session_panel_model.h"

namespace panlink::sim {

// A Mira or Vela on the direct cable after its service function was started ("FS112" on a Mira, "FS78" on a
// Vela): the panel sends its identification header every second at its own speed until the computer's start
// frame comes, and then speaks the session as it does over a modem, with the same memory. Ending the session
// ends the service function; it starts again a little later (`restartAfterSession`), as an installer would.
class LocalPanel : public DeviceModel {
public:
    static constexpr Millis kHeaderRepeat{1000};
    // After a session has ended the installer starts the service function again this much later.
    static constexpr Millis kRestart{2000};

    // "mira4", "mira6", "vela" or "vela1NN" (the firmware whose key row the panel uses, "vela108" for 1.08);
    // null for another name. `baud` is the panel's cable speed, 2400 or 4800.
    static std::unique_ptr<LocalPanel> make(std::string_view name, uint32_t baud, uint32_t seed = 1);
    static std::vector<std::string> kindNames();

    SessionPanel& panel() { return *panel_; }

    // The installer keys in the service function: the header goes out at once and then every second.
    void startServiceFunction(Millis now);
    bool serviceFunctionRunning() const { return running_; }
    bool awaitingComputer() const { return awaiting_; }
    // Whether the service function is started again after each session (as panlink-sim serves it).
    bool restartAfterSession = true;

    std::string_view name() const override { return name_; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    LineSettings line() const override;
    bool acceptsLine(const LineSettings& line) const override;
    bool timed() const override { return true; }
    void tick(Millis now) override;

private:
    LocalPanel(std::string name, std::unique_ptr<SessionPanel> panel, uint32_t baud);

    std::string name_;
    std::unique_ptr<SessionPanel> panel_;
    uint32_t baud_;
    bool running_ = false;
    bool awaiting_ = false;
    Millis nextHeader_{0};
    bool restartDue_ = false;
    Millis lastHeard_{0};
};

}  // namespace panlink::sim
