#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/host.h"

class QSettings;
class QWidget;

namespace panlink {

class Engine;
class EngineEvents;
class Workspace;
namespace users {
struct UserTable;
}

// The face the shell turns to a subsystem's windows: the engine, the settings, the parent of dialogs, the
// single windows by key, the events object, the program users, questions and messages. A subsystem's
// window includes this header and engine_events.h and nothing else of shell/ (the build refuses any other
// shell include); its feature file adds feature_registry.h.
class Workbench {
public:
    virtual ~Workbench() = default;

    virtual Engine& engine() = 0;
    Workspace& ws();
    virtual QSettings& settings() = 0;
    virtual EngineEvents& events() = 0;
    // The window dialogs and questions belong to (the main window).
    virtual QWidget* dialogParent() const = 0;
    // The program was started with "/serw": the service toolbar and columns show.
    virtual bool serviceMode() const = 0;

    // Shows the single window registered under `key` (bringing the open one forward, or creating it with the
    // registry's factory). Null when no feature registered the key.
    virtual QWidget* showWindow(const QString& key) = 0;
    // The open window of `key`, or null.
    virtual QWidget* openWindow(const QString& key) const = 0;
    // The window of `key`, created (not shown) when it is not open yet; null for a key nobody registered.
    virtual QWidget* windowOf(const QString& key) = 0;
    // Adds a window as a child of the work area and shows it (the windows that are not single).
    virtual void addChild(QWidget* window) = 0;

    // The program users and the login.
    virtual users::UserTable& users() = 0;
    virtual void saveUsers() = 0;
    virtual void logIn(int user) = 0;

    // A question that never blocks: the answer comes to `onAnswer` from a later pass of the event loop.
    virtual void askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                         std::function<void(Answer)> onAnswer) = 0;
    // A message box that never blocks.
    virtual void message(MessageKind kind, const QString& text) = 0;
    virtual void playSound(Sound sound) = 0;
    // The program's sounds are off (tests, screenshots): the keypad's beeper keeps quiet too.
    virtual bool soundMuted() const { return false; }
    // Shows the pending message a command may have left (a refusal, a result).
    virtual void showPendingMessage() = 0;

    // The window's remembered position ("pos" in the settings), restored and saved.
    virtual void restorePosition(QWidget& window, bool resizable) = 0;
    virtual void savePosition(QWidget& window) = 0;
};

}  // namespace panlink
