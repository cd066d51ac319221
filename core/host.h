#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"

namespace panlink {

// The engine acts on the outside world only through these interfaces. The window program implements them
// with Qt, panlink-cli with its flags, and the tests with a virtual clock and scripted answers. Every method
// has a harmless default so that a host implements only what it serves.

enum class Answer { Yes, No, Cancel, Ok };
enum class Buttons { Ok, YesNo, YesCancel, YesNoCancel, OkCancel };
enum class MessageKind { Information, Warning, Error };
// The program's sound resources, looked up by name without regard to case.
enum class Sound { Ding, Ring, Tududu, Wop, TrTr };

// Windows whose presence changes what the engine does (receive routing, refreshes, closing on new device).
// A window marks itself open in the Workspace (`markWindowOpen`) and the engine decides from that state.
enum class Window {
    Main,
    Editor,  // the editor of the current family
    EventList,
    Modem,
    Diagnostics,
    RadioReceiver,
    Gsm,
    RadioBase,
    LocalTarnConnection,  // the direct on-line window of a Tarn
    ServicePrompt,        // the service-function prompt of the direct-cable connection
    NewRemoteControl,
    KeypadTarnMira,
    KeypadVela,
};

// What a refresh request is about.
enum class View { StatusBar, Editor, EditorKeypadPage, EventList, Modem, Indicators, Progress, Commands };

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A pending message was set; the host shows it shortly, outside the caller's stack.
    virtual void pendingMessageWaiting() {}
    // A message box shown at once (used where the behaviour calls for an immediate box).
    virtual void showMessage(MessageKind, const std::string& /*text*/) {}
    // A modal question. The default answers as if the user chose the first button.
    virtual Answer ask(const std::string& /*text*/, Buttons buttons, std::optional<Sound> /*sound*/) {
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    // A choice from a list; empty when the user cancels.
    virtual std::optional<std::size_t> choose(const std::string& /*caption*/,
                                              const std::vector<std::string>& /*items*/,
                                              std::optional<Sound> /*sound*/) {
        return std::nullopt;
    }
    // The same question without blocking: the host shows it and calls the continuation with the answer
    // later, from its own event loop. Protocol code that asks while bytes and timers keep arriving uses
    // these; the default answers at once as ask() and choose() would.
    virtual void askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                         std::function<void(Answer)> onAnswer) {
        onAnswer(ask(text, buttons, sound));
    }
    virtual void chooseThen(const std::string& caption, const std::vector<std::string>& items,
                            std::optional<Sound> sound,
                            std::function<void(std::optional<std::size_t>)> onChoice) {
        onChoice(choose(caption, items, sound));
    }
    virtual void refresh(View) {}
    // Image bytes changed and nothing else did (a block received from the panel): a view of the image
    // refreshes only the fields over those bytes. The default refreshes the whole editor.
    virtual void refreshImage(ImageRange changed) {
        (void)changed;
        refresh(View::Editor);
    }
    virtual void playSound(Sound) {}
    // Whether the radio base window shows data of its own (read from a base), which opening a radio base
    // file must not overwrite.
    virtual bool radioBaseHasOwnData() const { return false; }
    virtual void closeWindow(Window) {}
    // Opens the new-password dialog at the next idle moment (a factory-default password was found).
    virtual void requestNewPasswordDialog() {}
    // The same after a session read or write, where the computer password must stay as it is.
    virtual void requestNewPanelPasswordDialog() { requestNewPasswordDialog(); }
    // A data file was opened from the data folder by a transfer (the panel's file was chosen after a read);
    // it joins the recent files of the "Plik" menu.
    virtual void addRecentFile(const std::string& /*path*/) {}
    // Turns a built-in text into the text of the selected language module.
    virtual std::string translate(std::string_view text) const { return std::string(text); }
};

// The developer log `DiagnosticTrace`.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void traceLine(std::string_view line) = 0;
};

using Millis = std::chrono::milliseconds;
using TimerId = uint64_t;

// Time and deferred steps. Every "wait N ms" of a protocol is a deferred step, never a sleep.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Milliseconds since an arbitrary fixed start.
    virtual Millis now() const = 0;
    // Runs the step once after the delay, on the engine's thread. Ids are never 0.
    virtual TimerId runAfter(Millis delay, std::function<void()> step) = 0;
    // Cancels a step that has not run yet; unknown ids are ignored.
    virtual void cancel(TimerId id) = 0;
};

// Random numbers for passwords and session key bytes.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next() = 0;
};

}  // namespace panlink
