/*
 * Holds the program's working state and routes the engine's calls to the host services. Where the
 * host lends none, it substitutes a do-nothing interface and a built-in xorshift generator;
 * pending messages are stored here and the host is told to collect them.
 */
#include "core/workspace.h"

#include <utility>

namespace panlink {

Workspace::Workspace(HostServices host) : host_(host) {
    // Every new workspace starts from the built-in Tarn definition set.
    definitions.buildTarn();
}

void Workspace::setPendingInfo(std::string text) {
    pendingInfo_ = std::move(text);
    ui().pendingMessageWaiting();
}

void Workspace::setPendingError(std::string text) {
    pendingError_ = std::move(text);
    ui().pendingMessageWaiting();
}

std::optional<PendingMessage> Workspace::takePendingMessage() {
    std::optional<PendingMessage> message;
    // Information wins: when both texts are set, the pending error is discarded.
    if (!pendingInfo_.empty()) {
        message = PendingMessage{MessageKind::Information, pendingInfo_};
    } else if (!pendingError_.empty()) {
        message = PendingMessage{MessageKind::Error, pendingError_};
    }
    pendingInfo_.clear();
    pendingError_.clear();
    return message;
}

void Workspace::setTransferState(TransferState state) {
    transferState_ = state;
    ui().refresh(View::Commands);
}

void Workspace::markWindowOpen(Window window) {
    openWindows_.insert(window);
}

void Workspace::markWindowClosed(Window window) {
    openWindows_.erase(window);
}

bool Workspace::isWindowOpen(Window window) const {
    return openWindows_.contains(window);
}

void Workspace::trace(std::string_view line) {
    if (host_.trace)
        host_.trace->traceLine(line);
}

void Workspace::clearContainers() {
    // The event list and the raw event memories are left untouched.
    workImage.clear();
    panelImage.clear();
    keypadMemories.clear();
    dataFileRecord.clear();
}

uint32_t Workspace::FallbackRandom::next() {
    // xorshift32: only for hosts that lend no random source (tests that do not look at the values).
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

}  // namespace panlink
