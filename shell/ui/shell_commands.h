#pragma once

#include <QString>
#include <functional>

namespace panlink {

class ShellServices;

// The shell's own commands that the frame runs at its moments (start, idle pass, exit) or that tests and
// scripts/screenshot call directly. The menu commands themselves are registered by the shell's feature
// files (file_feature.cpp, link_feature.cpp).

// Opens a data file as "Otwórz..." does once the file is chosen; a file of the data folder joins the recent
// files.
void openFileFromMenu(ShellServices& services, const QString& path);
// A recent-file item: the unsaved-changes question, then the file.
void openRecentFile(ShellServices& services, const QString& path);
// "Zapisz jako..." once the name is chosen (nothing without the save right).
void saveFileAs(ShellServices& services, const QString& chosen);
// "Zapisz jako..." with its file dialog.
void saveFileAsWithDialog(ShellServices& services);
// A new device of the "Nowy" menu's tag (the frame starts with the Tarn 4 template).
void selectNewDeviceFromMenu(ShellServices& services, int tag);

// The end of the start: the Tarn 4 template, the direct port opened quietly, the data-file list.
void startWithTemplate(ShellServices& services);
// The idle pass's line rule: a panel on an idle direct line that nothing else claims is spoken to with even
// parity.
void keepPanelParity(ShellServices& services);
// The port indicator's click: the modem window when the modem port is open, otherwise the direct port
// closed or opened (with the message of a port that stays closed).
void portIndicatorClicked(ShellServices& services);
// The new-password dialog a transfer asked for; `computerFixed` keeps the computer password.
void openNewPasswordDialog(ShellServices& services, bool computerFixed);

// The questions before the program ends; false keeps it running.
bool askBeforeExit(ShellServices& services);
// Leaves the lines before the program ends (the direct on-line mode ended, 500 ms, hang-up, close), then
// `done`, also when the port closes underneath.
void leaveLines(ShellServices& services, std::function<void()> done);

}  // namespace panlink
