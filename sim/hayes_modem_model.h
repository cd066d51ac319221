#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/device_model.h"
#include "sim/session_panel_model.h"

namespace panlink::sim {

// A panel on the simulated telephone line, reached by its number.
struct LinePanel {
    std::string number;
    std::unique_ptr<SessionPanel> panel;
    bool doubleCall = false;  // answers only a call that follows a first call within a minute
};

struct HayesOptions {
    std::vector<LinePanel> panels;
    // A panel that calls the computer this long after the simulator started.
    std::optional<std::string> callInNumber;
    Millis callInAfter{2000};
    uint32_t connectSpeed = 2400;
    // The far end drops the carrier this long after CONNECT: "NO CARRIER" and back to command mode.
    std::optional<Millis> noCarrierAfter;
};

// A Hayes-compatible modem with panels behind it on a simulated telephone line. It answers AT commands with
// OK or ERROR (echo per E0/E1, verbose or numeric result codes per V1/V0), dials, rings, answers, reports
// CONNECT with the line speed and NO CARRIER when the far end hangs up, and in data mode carries the bytes
// between the computer and the connected panel. A pseudo-terminal has no DTR, so "ATH" followed by a carriage
// return in data mode hangs up as the DTR drop that goes with it would.
class HayesModem : public DeviceModel {
public:
    explicit HayesModem(HayesOptions options);

    std::string_view name() const override { return "modem"; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    LineSettings line() const override;
    bool acceptsLine(const LineSettings&) const override { return true; }
    bool timed() const override { return true; }
    void tick(Millis now) override;

    // For tests: the panel of a number, and what the modem was told.
    SessionPanel* panel(const std::string& number);
    const std::vector<std::string>& commandLines() const { return commandLines_; }
    bool inDataMode() const { return state_ == State::Data; }

private:
    enum class State { Command, Dialling, WaitCarrier, Data };
    enum class Result { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4 };

    void commandByte(uint8_t byte, Millis now);
    void execute(const std::string& line, Millis now);
    void result(Result code);
    void say(const std::string& text);
    void hangUp(bool report);
    void startCall(LinePanel* panel, bool panelCalled, Millis now);
    void dataByte(uint8_t byte);
    void pumpPanel(Millis now);
    LinePanel* find(const std::string& digits);

    HayesOptions options_;
    std::vector<uint8_t> output_;
    State state_ = State::Command;
    std::string lineBuffer_;
    bool echo_ = true;
    bool verbose_ = true;

    // The call in progress or being set up.
    LinePanel* dialled_ = nullptr;    // the panel whose telephone the last dial rang
    bool dialledWithReturn_ = false;  // the dial ended with ';'
    std::optional<Millis> dialDoneAt_;
    std::optional<Millis> connectAt_;
    std::optional<Millis> noCarrierAt_;
    LinePanel* connected_ = nullptr;
    bool connectedPanelCalled_ = false;
    std::optional<Millis> headerRepeatAt_;
    int headerRepeats_ = 0;
    std::optional<Millis> carrierDropAt_;

    // A panel calling the computer.
    LinePanel* caller_ = nullptr;
    std::optional<Millis> nextRingAt_;
    int ringsLeft_ = 0;
    bool callInDone_ = false;
    std::optional<Millis> callBackAt_;
    LinePanel* callBackPanel_ = nullptr;

    // Double calls: when each panel was last rung.
    std::vector<std::pair<LinePanel*, Millis>> rungAt_;
    std::string dataTail_;  // the last bytes in data mode, to spot the hang-up
    std::vector<std::string> commandLines_;
    Millis now_{0};
};

}  // namespace panlink::sim
