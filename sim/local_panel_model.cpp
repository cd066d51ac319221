/*
 * Models a panel's direct-cable service function around a SessionPanel. make checks the name and
 * speed and may fix a key row; startServiceFunction and tick repeat the header every kHeaderRepeat
 * until the session stops awaiting its start frame; receive feeds bytes to the session. A hang-up
 * stops the model, and when restartAfterSession is set, tick starts the service function again
 * kRestart after the last bytes heard.
 */
#include "sim/local_panel_model.h"

#include <algorithm>

#include "core/key_tables.h"

namespace panlink::sim {

std::vector<std::string> LocalPanel::kindNames() {
    return {"mira4", "mira6", "vela", "vela100", "vela108", "vela110", "vela210"};
}

std::unique_ptr<LocalPanel> LocalPanel::make(std::string_view name, uint32_t baud, uint32_t seed) {
    // Only 2400 and 4800 bps are served; any other speed gives null.
    if (baud != 2400 && baud != 4800)
        return nullptr;
    std::optional<std::size_t> row;
    std::string_view sessionName = name;
    // A seven-character "vela" name picks a key row by version: "vela108" builds "1.08", and the
    // last row whose version text matches wins. Plain "vela" sets no row.
    if (name.size() == 7 && name.starts_with("vela")) {
        // "vela108" is firmware 1.08: the row whose version digits read so.
        const std::string version = std::string(1, name[4]) + "." + std::string(name.substr(5));
        for (std::size_t r = 0; r < kVelaKeyRows; ++r) {
            if (velaVersionTextOfRow(r) == version)
                row = r;
        }
        if (!row)
            return nullptr;
        sessionName = "vela";
    } else if (name != "mira4" && name != "mira6" && name != "vela") {
        return nullptr;
    }
    auto panel = SessionPanel::make(sessionName, seed);
    if (!panel)
        return nullptr;
    if (row)
        panel->setKeyRow(*row);
    return std::unique_ptr<LocalPanel>(new LocalPanel(std::string(name), std::move(panel), baud));
}

LocalPanel::LocalPanel(std::string name, std::unique_ptr<SessionPanel> panel, uint32_t baud)
    : name_(std::move(name)), panel_(std::move(panel)), baud_(baud) {}

LineSettings LocalPanel::line() const {
    LineSettings line;
    line.baudRate = baud_;
    return line;
}

bool LocalPanel::acceptsLine(const LineSettings& line) const {
    // The panel's serial port takes its own speed; the parity bit is not checked.
    return line.baudRate == baud_ && line.dataBits == 8 && line.stopBits == StopBits::One;
}

void LocalPanel::startServiceFunction(Millis now) {
    running_ = true;
    awaiting_ = true;
    panel_->connected(false);
    nextHeader_ = now + kHeaderRepeat;
}

void LocalPanel::tick(Millis now) {
    panel_->setTime(now);
    // lastHeard_ is set by receive, so the restart comes kRestart after the last bytes of the
    // session that hung up.
    if (restartDue_ && now >= lastHeard_ + kRestart) {
        restartDue_ = false;
        startServiceFunction(now);
        return;
    }
    if (!awaiting_ || now < nextHeader_)
        return;
    panel_->repeatHeader();
    nextHeader_ = now + kHeaderRepeat;
}

void LocalPanel::receive(std::span<const uint8_t> bytes, Millis now) {
    if (!running_)
        return;
    lastHeard_ = now;
    panel_->setTime(now);
    // The header goes out again until a start frame comes: the computer's "!" may have been a guess made at
    // the wrong speed.
    panel_->receive(bytes);
    if (!panel_->awaitingStart())
        awaiting_ = false;
    // After a hang-up, receive ignores bytes until a restart, and restartAfterSession is read at
    // this moment to decide whether one comes.
    if (panel_->takeLineRequest() == SessionPanel::LineRequest::HangUp) {
        running_ = false;
        restartDue_ = restartAfterSession;
    }
}

std::vector<uint8_t> LocalPanel::takeOutput() {
    return panel_->takeOutput();
}

}  // namespace panlink::sim
