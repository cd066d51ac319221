/*
 * Teaches the receiver a new remote from two presses of its button. A scheduler tick every kTick
 * moves a state number from 0 to 6. While waiting it asks the link for the last remote heard. The
 * link's onHeard callback feeds the receiver's answers into heard(), which takes the first and
 * second codes. Once both codes are in, evaluate() checks them, puts the code into the link's
 * table and calls finish(). finish() ends the run and reports through onMessage and onOutcome.
 * Both callbacks check a weak pointer to alive_, so once the object is destroyed they do nothing.
 * store() works only after a Taught or AlreadyPresent outcome, because it writes into entry_.
 */
#include "modules/receiver/remote_teaching.h"

#include <algorithm>

namespace panlink::receiver {

bool codesAgree(std::span<const uint8_t, kEntryBytes> first, std::span<const uint8_t, kEntryBytes> second) {
    // The first four bytes hold the serial number and the channel option, so a different remote or
    // option fails at once.
    if (!std::equal(first.begin(), first.begin() + 4, second.begin()))
        return false;
    // The rolling counter is stored high byte first, so bytes 0x12, 0x34 give 4660.
    const int a = first[4] << 8 | first[5];
    const int b = second[4] << 8 | second[5];
    // A forward step without wrapping: with a = 100, b = 116 agrees and b = 117 does not.
    if (b > a)
        return b - a <= 16;
    // The counter passed 65535.
    const int steps = b + 65536 - a;
    // For example a = 65530, b = 10 gives 16 steps and agrees. Equal counters reach here and fail
    // on b < a.
    return b < a && steps >= 1 && steps <= 17;
}

RemoteTeaching::RemoteTeaching(Workspace& workspace, RadexLink& link, Scheduler& scheduler, NameList& names)
    : ws_(workspace), link_(link), scheduler_(scheduler), names_(names) {}

RemoteTeaching::~RemoteTeaching() {
    stop();
}

void RemoteTeaching::show(std::string message) {
    message_ = std::move(message);
    if (onMessage)
        onMessage();
}

void RemoteTeaching::start() {
    // Stopping first means a repeated start cancels the earlier timer and callback before the
    // state is reset.
    stop();
    state_ = 0;
    name_.clear();
    outcome_.reset();
    entry_.reset();
    lowBattery_ = false;
    std::weak_ptr<bool> alive = alive_;
    // The callback is installed before the first ask, so the receiver's answer to it is caught.
    link_.onHeard = [this, alive](const RadexResponse& response) {
        if (alive.lock())
            heard(response);
    };
    show(ws_.tr("Nacisnij przycisk pilota"));
    // In states 0 and 3 the tick's default branch asks again every kTick until an answer moves the
    // state on.
    link_.askLastRemote();
    tick_ = scheduler_.runAfter(kTick, [this, alive] {
        if (alive.lock())
            onTick();
    });
}

void RemoteTeaching::stop() {
    if (tick_ != 0)
        scheduler_.cancel(tick_);
    tick_ = 0;
    link_.onHeard = {};
}

void RemoteTeaching::onTick() {
    // The fired timer id is cleared so a later stop() does not cancel it. States 5 and 6 return
    // with it still 0, which is how running() and heard() see the run as over.
    tick_ = 0;
    switch (state_) {
        // States 1 and 4 only wait for the last-remote answer and do not ask again.
        case 1:
        case 4:
            break;
        case 2:
            link_.askLastRemote();
            show(ws_.tr("Nacisnij jeszcze raz"));
            ws_.ui().playSound(Sound::Ding);
            state_ = 3;
            break;
        case 5:
            evaluate();
            return;
        case 6:
            finish(TeachingOutcome::NoCode, ws_.tr("Brak kodu pilota, spróbuj jeszcze raz."));
            return;
        default:
            link_.askLastRemote();
            break;
    }
    std::weak_ptr<bool> alive = alive_;
    tick_ = scheduler_.runAfter(kTick, [this, alive] {
        if (alive.lock())
            onTick();
    });
}

void RemoteTeaching::heard(const RadexResponse& response) {
    if (tick_ == 0)
        return;  // the teaching is over
    // A learning answer without a remote sets state 6 from any state, and the next tick ends the
    // run with NoCode.
    if (response.kind == ResponseKind::Learning) {
        if (!response.remoteHeard)
            state_ = 6;
        else if (state_ == 0)
            state_ = 1;
        else if (state_ == 3)
            state_ = 4;
        return;
    }
    if (response.kind != ResponseKind::LastRemote)
        return;
    // There is no return after the move to 2, so the same answer supplies the first code. Later
    // answers while still in state 2 replace it until the tick moves on.
    if (state_ == 1)
        state_ = 2;
    if (state_ == 2) {
        first_ = response.bytes;
        lowBattery_ = response.lowBattery;
    } else if (state_ == 4) {
        second_ = response.bytes;
        lowBattery_ = response.lowBattery;
        // The same press heard twice: wait for another.
        state_ = (first_[4] == second_[4] && first_[5] == second_[5]) ? 3 : 5;
    }
}

void RemoteTeaching::finish(TeachingOutcome outcome, std::string message) {
    // Stopping before reporting means no tick or answer changes the state after the outcome is
    // set.
    stop();
    outcome_ = outcome;
    show(std::move(message));
    ws_.ui().playSound(Sound::Ding);
    if (onOutcome)
        onOutcome(outcome);
}

void RemoteTeaching::evaluate() {
    if (!codesAgree(first_, second_)) {
        finish(TeachingOutcome::CodesDisagree, ws_.tr("Niezgodne kody pilota, spróbuj jeszcze raz."));
        return;
    }
    RemoteTable& table = link_.table();
    // A scratch entry is used only to derive the serial number from the second code's six bytes.
    RemoteEntry code;
    code.setReceiverBytes(second_);
    const uint32_t serial = code.serialFromBytes();
    // An entry that already holds the serial number keeps its name and channel option. It takes
    // the new code and is marked unwritten.
    if (const auto present = table.findSerial(serial)) {
        RemoteEntry& e = table[*present];
        e.setReceiverBytes(second_);
        e.setLowBattery(lowBattery_);
        e.setValid(true);
        e.setWritten(false);
        entry_ = *present;
        name_ = e.name().empty() ? names_.nameFor(serial) : e.name();
        finish(TeachingOutcome::AlreadyPresent, ws_.tr("Pilot już obecny liście."));
        return;
    }
    const auto free = table.firstFree();
    if (!free) {
        finish(TeachingOutcome::MemoryFull, ws_.tr("Pamięć pilotów pełna. Nie można wpisać nowego."));
        return;
    }
    RemoteEntry& e = table[*free];
    // Clearing drops what an earlier, deleted remote left in the free entry. The new remote starts
    // with channel option 0.
    e.clear();
    e.setReceiverBytes(second_);
    e.setChannelOption(0);
    e.setSerial(serial);
    e.setLowBattery(lowBattery_);
    e.setValid(true);
    e.setWritten(false);
    e.setDeleted(false);
    e.setNew(true);
    if (const auto listed = names_.find(serial))
        e.setName(*listed);
    entry_ = *free;
    name_ = names_.nameFor(serial);
    finish(TeachingOutcome::Taught, ws_.tr("Pilot wczytany."));
}

void RemoteTeaching::store(const std::string& name, int channelOption) {
    if (!entry_)
        return;
    RemoteEntry& e = link_.table()[*entry_];
    // An empty name leaves the stored one. After setName the name is read back from the entry, cut
    // to 31 characters, so the list and name_ hold the stored form.
    if (!name.empty()) {
        e.setName(name);
        names_.set(e.serial(), e.name());
        name_ = e.name();
    }
    // The option is cut to what the variant offers. The entry is marked for writing only when that
    // changes its stored option.
    const int option = channelOptionFor(link_.table().variant, channelOption);
    if (option != e.channelOption()) {
        e.setChannelOption(option);
        e.setWritten(false);
    }
}

}  // namespace panlink::receiver
