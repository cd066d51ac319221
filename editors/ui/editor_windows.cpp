// The editor windows in the main window: the commands that open them and their names for scripts/screenshot.

#include "editors/ui/editor_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <string_view>

#include "core/device_kind.h"
#include "editors/ui/lcd_inputs_window.h"
#include "editors/ui/memory_table_window.h"
#include "editors/ui/pager_window.h"
#include "editors/ui/tarn_editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_registry.h"

namespace panlink {

namespace {

// The keypad memory table belongs to the service mode; its screenshot asks for it.
TFormDn* openEditor(TForm1& main, bool serviceMode) {
    // An editor already in the MDI area is activated and returned as it is, so serviceMode only
    // takes effect when a new editor has to be made.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
        if (auto* editor = qobject_cast<TFormDn*>(sub->widget())) {
            main.mdiArea()->setActiveSubWindow(sub);
            return editor;
        }
    }
    ShellServices& services = main.services();
    // A new editor gets the workspace plus links to the transfers, the port and the service-mode
    // flag; after addChild places it, its parent widget is shown maximized.
    auto* editor = new TFormDn(services.ws(),
                               TarnEditorLinks{&services.transfers(), &services.port(), serviceMode});
    main.addChild(editor);
    editor->parentWidget()->showMaximized();
    return editor;
}

// "editor-<page>": the editor on the page, and on the sub-page after a "/".
const struct {
    const char* name;
    const char* page;
    const char* subPage;
} kPages[] = {
    {"editor-informacje", "Informacje", ""},
    {"editor-opcje", "Opcje", ""},
    {"editor-lcd-opcje", "Manipulatory LCD", "Opcje"},
    {"editor-lcd-nazwy", "Manipulatory LCD", "Nazwy i komunikaty"},
    {"editor-lcd-uzytkownicy", "Manipulatory LCD", "Nazwy Użytkowników"},
    {"editor-wejscia", "Wejścia", ""},
    {"editor-strefy", "Strefy", ""},
    {"editor-wyjscia", "Wyjścia", ""},
    {"editor-stacje", "Monitoring", "Stacje i opcje"},
    {"editor-kody-wejscia", "Monitoring", "Kody  - wejścia"},
    {"editor-kody-strefy", "Monitoring", "Kody - strefy"},
    {"editor-kody-system", "Monitoring", "Kody - system"},
    {"editor-telim", "Monitoring", "Telim"},
    {"editor-powiadamianie", "Powiadamianie", ""},
    {"editor-lcd-tabela", "_LCD_", ""},
};

// The lambda runs once during static initialization, as the initializer of this otherwise unread
// flag; each kPages entry becomes a named window that opens or reuses the editor and then selects
// its page and sub-page.
const bool registered = [] {
    for (const auto& page : kPages) {
        registerWindow(QString::fromLatin1(page.name), [page](WindowContext& c) -> QWidget* {
            // Only the "_LCD_" page forces service mode: "editor-lcd-tabela" asks for it even when
            // the main window is not in service mode. The other pages follow the main window's
            // setting, and a reused editor keeps whatever mode it was built with.
            const bool servicePage = std::string_view(page.page) == "_LCD_";
            TFormDn* editor = openEditor(c.mainWindow, servicePage || c.mainWindow.serviceMode());
            editor->showPage(QString::fromUtf8(page.page), QString::fromUtf8(page.subPage));
            return editor;
        });
    }
    // The two small windows the editor opens, over the editor as the installer sees them.
    registerWindow(QStringLiteral("lcd-we"), [](WindowContext& c) -> QWidget* {
        TFormDn* editor = openEditor(c.mainWindow, c.mainWindow.serviceMode());
        editor->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Opcje"));
        // The keypad inputs window works on the editor's binding and the keypad currently selected
        // there, and the editor is its parent.
        return new TFormLcdWe(editor->binding(), editor->binding().currentKeypad(),
                              QObject::tr("Wyświetlanie wejść"), editor);
    });
    registerWindow(QStringLiteral("pager"), [](WindowContext& c) -> QWidget* {
        TFormDn* editor = openEditor(c.mainWindow, c.mainWindow.serviceMode());
        editor->showPage(QStringLiteral("Powiadamianie"), {});
        return new TFormPager(editor->binding(), editor);
    });
    // "tbl" does not touch the editor: each request creates a new memory table window parented to
    // the main window.
    registerWindow(QStringLiteral("tbl"),
                   [](WindowContext& c) -> QWidget* { return new TFormTbl(c.services.ws(), &c.mainWindow); });
    return true;
}();

}  // namespace

void showTarnEditor(TForm1& main) {
    // The editor opens only for a Tarn device kind; for any other kind the command does nothing.
    if (isTarn(main.services().ws().deviceKind))
        openEditor(main, main.serviceMode());
}

void showMemoryTable(TForm1& main) {
    // Each call creates another table window; unlike the editor, none is reused.
    auto* table = new TFormTbl(main.services().ws(), &main);
    table->show();
}

}  // namespace panlink
