/*
 * Holds the one registry that feature files fill during static initialisation and the main window
 * and the screenshot script read later. The lists keep registration order, which across files
 * follows static initialisation and is not fixed by this code. Windows are keyed by name, and the
 * login is a single function. Each register call returns true, so a file can make it in a static
 * initialiser.
 */
#include "shell/workbench/feature_registry.h"

#include <QStringList>
#include <map>

namespace panlink {

namespace {

// Filled during static initialisation from several files: function-local statics have a defined start.
struct Registry {
    std::vector<MenuSpec> menus;
    std::vector<CommandSpec> commands;
    std::vector<MenuHook> hooks;
    std::vector<EditorSpec> editors;
    std::vector<std::function<void(Workbench&)>> setUps;
    std::map<QString, WindowSpec> windows;
    // Empty until a feature registers it; a later registration replaces an earlier one.
    std::function<void(Workbench&, std::function<void(int)>)> login;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

bool registerMenu(MenuSpec menu) {
    registry().menus.push_back(std::move(menu));
    return true;
}

bool registerCommand(CommandSpec command) {
    registry().commands.push_back(std::move(command));
    return true;
}

bool registerWindow(WindowSpec window) {
    // Copied before the move, so the key does not depend on the order in which the two sides are
    // evaluated.
    const QString name = window.name;
    // A name registered twice keeps the later spec.
    registry().windows[name] = std::move(window);
    return true;
}

bool registerMenuHook(MenuHook hook) {
    registry().hooks.push_back(std::move(hook));
    return true;
}

bool registerEditor(EditorSpec editor) {
    registry().editors.push_back(std::move(editor));
    return true;
}

QString editorWindowFor(DeviceKind kind) {
    // The first registered editor whose serves() accepts the kind wins.
    for (const EditorSpec& editor : registry().editors) {
        if (editor.serves(kind))
            return editor.window;
    }
    // Empty when no editor serves the kind.
    return {};
}

bool registerSetUp(std::function<void(Workbench&)> setUp) {
    registry().setUps.push_back(std::move(setUp));
    return true;
}

bool registerLogin(std::function<void(Workbench&, std::function<void(int)>)> login) {
    registry().login = std::move(login);
    return true;
}

const std::vector<MenuSpec>& registeredMenus() {
    return registry().menus;
}

const std::vector<CommandSpec>& registeredCommands() {
    return registry().commands;
}

const std::vector<MenuHook>& registeredMenuHooks() {
    return registry().hooks;
}

const std::vector<std::function<void(Workbench&)>>& registeredSetUps() {
    return registry().setUps;
}

const WindowSpec* findWindow(const QString& name) {
    const auto found = registry().windows.find(name);
    // The pointer stays valid after later registrations, because std::map nodes do not move on
    // insertion.
    return found == registry().windows.end() ? nullptr : &found->second;
}

QStringList registeredWindows() {
    QStringList names;
    for (const auto& entry : registry().windows)
        names << entry.first;
    return names;
}

// An empty function when no feature registered a login.
const std::function<void(Workbench&, std::function<void(int)>)>& registeredLogin() {
    return registry().login;
}

}  // namespace panlink
