#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/workspace.h"
#include "modules/receiver/radex_link.h"
#include "modules/receiver/remote_files.h"
#include "modules/receiver/remote_table.h"

namespace panlink::receiver {

// Whether two codes of one remote are two real presses: the same first four bytes (serial number and
// channel option), and the second rolling counter 1 to 16 steps after the first (1 to 17 when it passed
// 65535).
bool codesAgree(std::span<const uint8_t, kEntryBytes> first, std::span<const uint8_t, kEntryBytes> second);

// How a teaching ended.
enum class TeachingOutcome {
    Taught,          // "Pilot wczytany.": a new entry, marked new
    AlreadyPresent,  // "Pilot już obecny liście.": the entry takes the new code and is marked for writing
    CodesDisagree,   // "Niezgodne kody pilota, spróbuj jeszcze raz."
    NoCode,          // "Brak kodu pilota, spróbuj jeszcze raz."
    MemoryFull,      // "Pamięć pilotów pełna. Nie można wpisać nowego."
};

// `TFormNewPlt`'s exchange: teaching the receiver a new remote, pressed twice. States 0-6: 0 waiting for the
// first press, 1 heard, 2 first code taken, 3 waiting for the second press, 4 heard again, 5 both codes
// taken, 6 the receiver heard nothing. A 500 ms timer drives it; the receiver's answers come through the
// link.
class RemoteTeaching {
public:
    static constexpr Millis kTick{500};

    RemoteTeaching(Workspace& workspace, RadexLink& link, Scheduler& scheduler, NameList& names);
    ~RemoteTeaching();
    RemoteTeaching(const RemoteTeaching&) = delete;
    RemoteTeaching& operator=(const RemoteTeaching&) = delete;

    // Shows the dialog's first step ("Nacisnij przycisk pilota") and asks for the last remote heard.
    void start();
    void stop();
    bool running() const { return tick_ != 0; }
    int state() const { return state_; }
    // The dialog's message line.
    const std::string& message() const { return message_; }
    std::optional<TeachingOutcome> outcome() const { return outcome_; }
    // The entry the remote went into (Taught, AlreadyPresent).
    std::optional<int> entry() const { return entry_; }
    // The name shown for it.
    const std::string& name() const { return name_; }

    // "Następny" and "Koniec": the name typed and the channel option chosen go into the entry and the
    // name list.
    void store(const std::string& name, int channelOption);

    std::function<void(TeachingOutcome)> onOutcome;
    // The message line changed.
    std::function<void()> onMessage;

private:
    void onTick();
    void heard(const RadexResponse& response);
    void evaluate();
    void finish(TeachingOutcome outcome, std::string message);
    void show(std::string message);

    Workspace& ws_;
    RadexLink& link_;
    Scheduler& scheduler_;
    NameList& names_;
    int state_ = 0;
    std::array<uint8_t, kEntryBytes> first_{};
    std::array<uint8_t, kEntryBytes> second_{};
    bool lowBattery_ = false;
    std::string message_;
    std::string name_;
    std::optional<TeachingOutcome> outcome_;
    std::optional<int> entry_;
    TimerId tick_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink::receiver
