#include "shell/ui/window_registry.h"

#include <map>

namespace panlink {

namespace {

// Filled during static initialisation, from several files: a function-local static has a defined start.
std::map<QString, WindowFactory>& registry() {
    static std::map<QString, WindowFactory> windows;
    return windows;
}

}  // namespace

bool registerWindow(const QString& name, WindowFactory factory) {
    registry()[name] = std::move(factory);
    return true;
}

const WindowFactory* findWindow(const QString& name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}

QStringList registeredWindows() {
    QStringList names;
    for (const auto& entry : registry())
        names << entry.first;
    return names;
}

}  // namespace panlink
