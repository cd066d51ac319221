#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/device_kind.h"
#include "core/image.h"
#include "sim/online_panel_model.h"
#include "sim/vela_memory_model.h"

namespace panlink::sim {

// A Tarn, Mira or Vela panel as it speaks over a data call: it sends its identification header when the
// carrier is up, checks the computer password of every frame and answers the start, keepalive, suspend and
// disconnect commands from its own memory and passwords. It shares only the scramblers and key tables with
// the program's session code.
class SessionPanel {
public:
    // "tarn2".."tarn6", "mira2", "mira4", "mira6" or "vela"; empty for another name.
    static std::unique_ptr<SessionPanel> make(std::string_view kindName, uint32_t seed = 1);
    static std::vector<std::string> kindNames();

    DeviceKind kind() const { return kind_; }
    bool isVela() const { return kind_ == kind::Vela; }
    Image& image() { return image_; }
    const Image& image() const { return image_; }

    // The Vela's firmware, which picks its key row (0 to 11).
    void setKeyRow(std::size_t row) { keyRow_ = row; }
    std::size_t keyRow() const { return keyRow_; }
    // A Vela that is armed refuses every call ("a5").
    bool armed = false;

    // The passwords as the panel keeps them (3 bytes for Tarn and Mira, 8 for Vela).
    std::vector<uint8_t> panelPassword() const;
    std::vector<uint8_t> computerPassword() const;
    void setPanelPassword(std::span<const uint8_t> bytes);
    void setComputerPassword(std::span<const uint8_t> bytes);

    // What the panel does to the line after its last answer.
    enum class LineRequest { None, HangUp, CallBack };

    // A data call reached the panel. `panelCalled` says who called: the panel (call-in, call-back) or the
    // computer; a panel set to call back answers a computer's call that way.
    void connected(bool panelCalled);
    // The carrier dropped.
    void disconnected();
    // The identification header again, while no start frame has come (a header lost on the line).
    void repeatHeader();
    bool awaitingStart() const { return awaitingStart_; }
    bool sessionOpen() const { return sessionOpen_; }

    void receive(std::span<const uint8_t> bytes);
    // The time of the line, which the panel's clock and input schedule run on.
    void setTime(Millis now) { online_.setTime(now); }
    // The panel as its keypad sees it; it answers the on-line frames of the session.
    OnlinePanel& online() { return online_; }
    std::vector<uint8_t> takeOutput();
    LineRequest takeLineRequest();

    // The Vela's block memory (event ring, live status, faults); null for Tarn and Mira.
    VelaMemoryModel* velaMemory() { return velaMemory_.get(); }
    // The event memory: a ring of 256 four-byte records, the newest followed by an empty (zero) record.
    std::array<uint8_t, kEventBytes>& events() { return events_; }
    const std::array<uint8_t, kEventBytes>& events() const { return events_; }
    // Records a new event after the newest one, clearing the record after it.
    void addEvent(std::array<uint8_t, 4> record);
    // The units 0..last of the configuration memory that a session reaches (32 for Mira, 52 for Tarn 6, 48
    // for the older Tarn).
    int configurationUnits() const;

    // Faults of the transfers: an "NG" to every Nth transfer frame, and every Nth unit read answered with
    // one byte changed (0: never).
    int refuseEvery = 0;
    int differEvery = 0;
    // Every Nth reply to a transfer frame has one echoed byte damaged on its way: the answered command, WB
    // or NB of a Tarn or Mira, the block number of a Vela (0: never).
    int corruptEchoEvery = 0;
    // The next N unit frames are refused, whatever they are; the next M go unanswered.
    int refuseNext = 0;
    int ignoreNext = 0;
    // Write frames the panel committed, by (NB, units).
    std::vector<std::pair<int, int>> writes;

    bool callsBack = false;  // announces a call-back to a computer that called, then calls
    // Frames the panel took, by their command (Tarn/Mira command byte, or the first letter of a Vela
    // command), and how many it refused for a wrong computer password.
    std::vector<uint8_t> commands;
    int wrongPasswords = 0;

private:
    SessionPanel(DeviceKind kind, uint32_t seed);
    uint8_t key();
    void sendHeader();
    void tarnMiraFrame();
    void velaFrame();
    void tarnMiraReply(const char* tag, uint8_t command, uint8_t param, uint8_t error = 0, uint8_t nb = 0,
                       std::span<const uint8_t> data = {});
    // The unit commands of a Tarn or Mira: true when the frame was one (taken or refused).
    bool unitFrame(std::size_t& consumed);
    std::span<uint8_t> units(int nb, int count);
    bool refuseNow();
    void velaReply(const char* tag);
    // The on-line frames (session_panel_online.cpp): true when the input starts with one (taken, or
    // `consumed` 0 while it is still arriving).
    bool onlineFrame(std::size_t& consumed);
    void velaOnlineFrame();

    DeviceKind kind_;
    Image image_;
    std::size_t keyRow_ = 8;
    std::mt19937 random_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    LineRequest lineRequest_ = LineRequest::None;
    bool panelCalled_ = false;
    bool awaitingStart_ = false;
    bool sessionOpen_ = false;
    std::unique_ptr<VelaMemoryModel> velaMemory_;
    std::array<uint8_t, kEventBytes> events_{};
    std::vector<uint8_t> firstWrite_;  // the data of the first write step, waiting for the second
    int firstWriteNb_ = -1;
    int transferFrames_ = 0;
    int transferReplies_ = 0;
    int unitReads_ = 0;
    OnlinePanel online_{kind_};
};

}  // namespace panlink::sim
