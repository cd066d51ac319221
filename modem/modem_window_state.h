#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace panlink {

// The buttons of the modem window as the procedure leaves them.
struct ModemButtons {
    bool answer = false;    // "&Odbierz"
    bool suspend = false;   // "Zawieś"
    bool call = false;      // "&Połącz"
    bool ok = false;        // only after a successful test from the modem details dialog
    bool minimise = false;  // "&Minimalizuj"
    bool close = true;
    std::string closeCaption = "&Zamknij";  // "&Zamknij", "&Przerwij", "Ro&złącz" or "&Zakończ"
};

// What the modem window shows, as the procedure and the session leave it: the memo lines, the caption, the
// buttons, and whether the window and its tray icon show. The window and the command line read it; every
// change is announced through `changed` (the host redraws the modem window).
struct ModemWindowState {
    std::vector<std::string> memo;
    std::string caption = "Inicjowanie modemu";
    ModemButtons buttons;
    bool visible = false;
    bool trayIcon = false;

    // Each memo line as it is written (also a replaced last line).
    std::function<void(const std::string&)> onLine;
    // The window has something new to show.
    std::function<void()> changed;

    void addLine(std::string line) {
        memo.push_back(std::move(line));
        if (onLine)
            onLine(memo.back());
        announce();
    }
    void replaceLast(std::string line) {
        if (memo.empty()) {
            addLine(std::move(line));
            return;
        }
        memo.back() = std::move(line);
        if (onLine)
            onLine(memo.back());
        announce();
    }
    void appendToLast(std::string_view text) {
        replaceLast(memo.empty() ? std::string(text) : memo.back() + std::string(text));
    }
    void clear() {
        memo.clear();
        announce();
    }
    void announce() const {
        if (changed)
            changed();
    }
};

}  // namespace panlink
