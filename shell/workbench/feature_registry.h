#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "commands/command_id.h"
#include "core/device_kind.h"

class QMenu;
class QWidget;

namespace panlink {

class Workbench;

// What a feature offers the program. Each subsystem has one feature file that registers its menus, its
// commands and its windows here during static initialisation; the main window builds its menus and toolbars
// from the registry and applies the enabling table to the commands, and scripts/screenshot renders the
// registered windows by name. A new window is one feature file, never an edit of the main window.
//
//     const bool registered = [] {
//         registerCommand({.name = "events", .id = CommandId::EventList, .menu = "Centrala", .order = 20,
//                          .text = QObject::tr("Zdarzenia"), .run = [](Workbench& w) { w.showWindow("events"); }});
//         registerWindow({.name = "events", .create = [](Workbench& w) -> QWidget* { ... }});
//         return true;
//     }();

// A menu: its path ("Plik", "Plik/Nowy"), the text shown, and its position among its siblings.
struct MenuSpec {
    QString path{};
    QString text{};
    int order = 0;
    bool separatorBefore = false;
};

struct CommandSpec {
    QString name{};  // the action's object name, unique: "read", "new4"
    CommandId id{};  // its enabling rule
    QString menu{};  // the menu path it sits in; empty: toolbars only
    int order = 0;
    bool separatorBefore = false;
    QString text{};
    QKeySequence shortcut{};
    // What it does; empty while its window is not built, which `missing` names (the command stays disabled
    // and says so in its tooltip).
    std::function<void(Workbench&)> run{};
    QString missing{};
    // Its position on the main toolbar (0: not there) and the hint shown there.
    int toolbar = 0;
    QString hint{};
    bool toolbarGap = false;  // a separator before it on the toolbar
    bool serviceBar = false;  // on the "/serw" toolbar
    // A checkable command's state, a command's visibility, refreshed with the enabling.
    std::function<bool(Workbench&)> checked{};
    std::function<bool(Workbench&)> visible{};
    // Fills the drop-down of its toolbar button (printing).
    std::function<void(Workbench&, QMenu&)> dropDown{};
};

// A window by name: the single window of that key that showWindow() opens, and a name scripts/screenshot
// renders. A view that only shows another window in a given state (the editor on one page) is a window of
// its own name too.
struct WindowSpec {
    QString name{};
    std::function<QWidget*(Workbench&)> create{};
    // A single window: showWindow() brings the open one forward instead of creating another.
    bool single = true;
    // A child of the main window's work area rather than a window of its own.
    bool workArea = false;
    // Runs each time showWindow() shows it, after a new window joined the work area (`created`).
    std::function<void(Workbench&, QWidget*, bool created)> shown{};
};

// Runs each time the menu of the path is about to show (captions and items that follow the state).
struct MenuHook {
    QString path{};
    std::function<void(Workbench&, QMenu&)> aboutToShow{};
};

bool registerMenu(MenuSpec menu);
bool registerCommand(CommandSpec command);
bool registerWindow(WindowSpec window);
bool registerMenuHook(MenuHook hook);
// The editor of a family: "Dane" shows the window of the current kind's editor.
struct EditorSpec {
    bool (*serves)(DeviceKind kind);
    QString window;
};
bool registerEditor(EditorSpec editor);
// The window name of the editor serving the kind; empty when none is built.
QString editorWindowFor(DeviceKind kind);

// Runs once when the main window is built: a feature wires the engine's hooks to its windows.
bool registerSetUp(std::function<void(Workbench&)> setUp);
// The login at start: asks for the program password and hands the user's number (-1: cancelled) to done.
bool registerLogin(std::function<void(Workbench&, std::function<void(int user)> done)> login);

// What the registry holds, for the main window and scripts/screenshot.
const std::vector<MenuSpec>& registeredMenus();
const std::vector<CommandSpec>& registeredCommands();
const std::vector<MenuHook>& registeredMenuHooks();
const std::vector<std::function<void(Workbench&)>>& registeredSetUps();
const WindowSpec* findWindow(const QString& name);
QStringList registeredWindows();
const std::function<void(Workbench&, std::function<void(int)>)>& registeredLogin();

}  // namespace panlink
