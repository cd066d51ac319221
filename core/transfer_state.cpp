#include "core/transfer_state.h"

#include <array>

namespace panlink {

std::string_view traceName(TransferState state) {
    static constexpr std::array<std::string_view, 16> kNames = {
        "stop_",
        "odczyt_",
        "zapis_",
        "zda_odczyt_",
        "zda_kas_",
        "online_",
        "LCDrd_",
        "LCDwr_",
        "modem_",
        "modem_ready_",
        "modem_odczyt_",
        "modem_zapis_",
        "modem_zda_odczyt_",
        "modem_online_",
        "???",
        "Start RS dla Mira",
    };
    const auto index = toByte(state);
    return index < kNames.size() ? kNames[index] : std::string_view("???");
}

}  // namespace panlink
