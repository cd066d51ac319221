#pragma once

#include <optional>
#include <span>
#include <string>

#include "cli/cli.h"

namespace panlink::cli {

enum class LocalOperation { Read, Write, ReadEvents };

// `read`, `write` and `read-events` with `--port P --local mira|vela`: the panel's service function is
// started by hand, the session runs over the direct cable and the transfer inside it. Empty when the
// arguments carry no --local, so the command goes on over the plain cable.
std::optional<int> runLocalIfAsked(Context& context, std::span<const std::string> args,
                                   LocalOperation operation);

}  // namespace panlink::cli
