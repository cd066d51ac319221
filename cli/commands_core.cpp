// Commands over the device catalogue and the definition tables.

#include <iostream>

#include "cli/cli.h"
#include "core/definitions.h"
#include "core/edition.h"

namespace panlink::cli {

namespace {

// Accepts exactly one argument, a kind name, and resolves it through its "Nowy" tag to a device
// kind whose definition table is loaded into the workspace.
int runDefinitions(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "definitions KIND";
    if (args.size() != 1)
        return context.usage(kSynopsis);
    const auto tag = newDeviceTagFromName(args[0]);
    // Tag 0 is gatra's module item, not a device kind, so it is refused like an unknown name.
    if (!tag || *tag == 0) {
        context.err << "panlink-cli: unknown kind " << args[0] << " (one of " << kindNames() << ")\n";
        return kUsage;
    }
    const DeviceKind kind = kindFromNewDeviceTag(*tag);
    const bool loaded = LoadDefinitions(context.ws, kind);
    // Model text and listing are printed from the workspace even when the load failed; finish then
    // reports that failure and its message.
    context.out << modelText(context.ws.edition, context.ws.deviceKind, context.ws.velaVersionText) << '\n';
    for (const auto& line : context.ws.definitions.listing())
        context.out << line << '\n';
    return context.finish(loaded);
}

const CommandRegistrar registerDefinitions{
    {"definitions",
     "definitions KIND          the definition table of a kind, as the diagnostics window lists it",
     runDefinitions}};

}  // namespace

}  // namespace panlink::cli
