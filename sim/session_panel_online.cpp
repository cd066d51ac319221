// The on-line frames of a panel in a session: the Tarn and Mira 'Y', 'i' and 0x96 commands, and the Vela "OL"
// commands. The live state behind them is the panel's OnlinePanel.

#include "sim/session_panel_model.h"

namespace panlink::sim {

bool SessionPanel::onlineFrame(std::size_t& consumed) {
    const std::size_t size = OnlinePanel::sessionFrameSize(input_);
    if (size == 0)
        return false;
    if (input_.size() < size) {
        consumed = 0;
        return true;
    }
    const std::vector<uint8_t> frame(input_.begin(), input_.begin() + static_cast<long>(size));
    input_.erase(input_.begin(), input_.begin() + static_cast<long>(size));
    consumed = size;
    commands.push_back(frame[3]);
    if (!sessionOpen_)
        return true;
    const auto reply = online_.sessionRequest(frame, computerPassword(), kind_);
    output_.insert(output_.end(), reply.begin(), reply.end());
    return true;
}

void SessionPanel::velaOnlineFrame() {
    const std::vector<uint8_t> frame(input_.begin(), input_.begin() + 19);
    input_.erase(input_.begin(), input_.begin() + 19);
    commands.push_back('O');
    if (!sessionOpen_)
        return;
    const auto reply = online_.velaCommand(frame, keyRow_);
    output_.insert(output_.end(), reply.begin(), reply.end());
}

}  // namespace panlink::sim
