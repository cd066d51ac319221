#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "transfer/session_units.h"

namespace panlink {

// The configuration and event transfers of a Tarn or Mira inside an open session. A read takes every range
// twice and keeps it only when both readings agree; a write sends only the units that differ from what the
// panel holds, in the frame size that pays best, and confirms each range by reading it back; an event read
// starts at the newest event already in the event file and stops at the end of the panel's ring.
//
// It plugs into the session's frame handlers and the response timer's retries of the two transfer states.
class SessionTransfers {
public:
    static constexpr Millis kReadInterval{8000};
    static constexpr Millis kWriteInterval{15000};
    static constexpr Millis kSettleDelay{500};

    SessionTransfers(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, ModemSession& session);
    ~SessionTransfers();
    SessionTransfers(const SessionTransfers&) = delete;
    SessionTransfers& operator=(const SessionTransfers&) = delete;

    // Why a command did not start.
    enum class Refusal { None, NoSession, Busy, NotTarnMira };

    // "Odczyt" in a session: the configuration from unit 0.
    Refusal read();
    // "Odczyt zdarzeń" in a session: the event memory from the newest stored event on. The command asks for a
    // current data file first; that question belongs to the window.
    Refusal readEvents();
    // "Zapis" in a session: a Mira writes at once, a Tarn reads unit 15 first for its keypad address.
    Refusal write();
    // "Przerwij" while the modem port is open: whatever runs in the session stops where it is and the session
    // is idle again; a completion that was due does not happen.
    void cancel();

    // A transfer runs, waits for an answer of the user, or its completion is still due.
    bool busy() const;
    // The last transfer started here reached its end (not refused, cancelled or given up).
    bool lastCompleted() const { return lastCompleted_; }

    // The state of the running transfer, for the diagnostics window and the tests.
    int nb() const { return nb_; }
    int wb() const { return wb_; }
    int maxWb() const { return maxWb_; }
    int errorCount() const { return errors_; }
    int writeStep() const { return step_; }
    int stopUnit() const { return stopUnit_; }
    int knownNewestPosition() const { return knownNewest_; }
    bool prefetching() const { return prefetch_; }
    const std::array<bool, kSessionUnits>& changedUnits() const { return changed_; }
    // The scores of the last range choice as the diagnostics window shows them.
    const std::string& scoreText() const { return scoreText_; }

    // Read request: a start NB (0 the configuration, 64 the events, 255 the current NB) and a WB (4 or more
    // for the largest allowed).
    static constexpr int kCurrentNb = 255;
    static constexpr int kLargestAllowedWb = 4;
    void requestRead(int startNb, int wb);

private:
    void onReadReply(RingBuffer& ring);
    void onReadBack(RingBuffer& ring);
    void onWriteAck(RingBuffer& ring);
    void readErrorStep();
    void writeErrorStep();
    void onReadTimeout();
    void onWriteTimeout();
    void abandon();

    void takeConfiguration(std::span<const uint8_t> data);
    void takeEvents(std::span<const uint8_t> data);
    void afterGoodReading();
    void finishPrefetch(std::span<const uint8_t> data);
    void completeEventRead();
    void completeConfigurationRead();

    void startWrite();
    void beginWriting();
    void sendFirstWrite();
    void chooseNext();
    void sendWrite();
    void completeWrite();

    // A frame with its data from the ring: the head's WB decides the length. Empty while it is incomplete.
    std::vector<uint8_t> takeDataReply(RingBuffer& ring);
    void send(const std::vector<uint8_t>& frame, Millis interval);
    std::vector<uint8_t> commandFrame(uint8_t command, std::span<const uint8_t> data);
    void setProgress(int position, int maximum);
    void advanceProgress(int by);
    void finish(const std::string& text, bool configuration, MessageKind kind = MessageKind::Information);
    void schedule(std::function<void()> step);
    Refusal begin();
    void cancelPending();
    std::string tr(std::string_view text) const { return ws_.tr(text); }
    bool isEventUnit(int nb) const { return nb >= kFirstEventUnit && nb < kEventUnitsEnd; }

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    ModemSession& session_;

    int last_ = 47;
    int nb_ = 0;
    int wb_ = 0;
    int maxWb_ = kLargestWb;
    int errors_ = 0;
    bool firstReading_ = true;
    std::vector<uint8_t> reference_;
    int stopUnit_ = 255;
    int knownNewest_ = -1;
    uint32_t knownNewestValue_ = 0;
    int eventStartNb_ = kFirstEventUnit;
    int eventUnitsRead_ = 0;
    // The event file of the data file that was current when the event read started.
    std::filesystem::path eventFile_;
    int step_ = 1;
    std::array<bool, kSessionUnits> changed_{};
    bool prefetch_ = false;
    std::string scoreText_;

    TimerId pending_ = 0;
    // Bumped by every start and cancel, so that a question answered late belongs to its own transfer.
    uint64_t generation_ = 0;
    bool asking_ = false;
    bool lastCompleted_ = false;

    // The two images as a configuration read found them: a read whose port goes away puts them back, so that
    // no mix of the panel's units and the old data is left behind as if it were either.
    struct Images {
        Image work;
        Image panel;
    };
    std::optional<Images> beforeRead_;
    // The port's lost-link handlers cannot be removed; they check this before they touch the transfers.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink
