// The editors as a feature of the program: the Tarn editor as the editor of the Tarn family, the memory
// table of the service toolbar, and the windows scripts/screenshot renders.

#include <QMdiSubWindow>

#include "core/device_kind.h"
#include "editors/ui/lcd_inputs_window.h"
#include "editors/ui/memory_table_window.h"
#include "editors/ui/pager_window.h"
#include "editors/ui/tarn_editor.h"
#include "engine/engine.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kTarnEditor = QStringLiteral("editor");

QWidget* createTarnEditor(Workbench& workbench) {
    Engine& engine = workbench.engine();
    auto* editor = new TFormDn(workbench.ws(), TarnEditorLinks{&engine.panelCommands(), &engine.port(), workbench.serviceMode()});
    EngineEvents& events = workbench.events();
    QObject::connect(&events, &EngineEvents::viewChanged, editor,
                     [editor](View view) { editor->refreshView(static_cast<int>(view)); });
    QObject::connect(&events, &EngineEvents::imageRangeChanged, editor, &TFormDn::refreshImageRange);
    QObject::connect(&events, &EngineEvents::commandsChanged, editor,
                     [editor] { editor->refreshView(static_cast<int>(View::Commands)); });
    return editor;
}

TFormDn* showTarnEditor(Workbench& workbench) {
    return qobject_cast<TFormDn*>(workbench.showWindow(kTarnEditor));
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

const bool registered = [] {
    registerEditor({isTarn, kTarnEditor});
    registerWindow({.name = kTarnEditor,
                    .create = createTarnEditor,
                    .workArea = true,
                    .shown = [](Workbench&, QWidget* editor, bool created) {
                        if (created)
                            editor->parentWidget()->showMaximized();
                    }});
    registerCommand({.name = "hexTable", .id = CommandId::HexTable, .order = 1, .text = QObject::tr("Tablica HEX"),
                     .run = [](Workbench& w) { (new TFormTbl(w.ws(), w.dialogParent()))->show(); },
                     .serviceBar = true});

    for (const auto& page : kPages) {
        registerWindow({.name = QString::fromLatin1(page.name),
                        .create = [page](Workbench& w) -> QWidget* {
                            TFormDn* editor = showTarnEditor(w);
                            editor->showPage(QString::fromUtf8(page.page), QString::fromUtf8(page.subPage));
                            return editor;
                        },
                        .single = false});
    }
    // The two small windows the editor opens, over the editor as the installer sees them.
    registerWindow({.name = "lcd-we",
                    .create = [](Workbench& w) -> QWidget* {
                        TFormDn* editor = showTarnEditor(w);
                        editor->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Opcje"));
                        return new TFormLcdWe(editor->binding(), editor->binding().currentKeypad(),
                                              QObject::tr("Wyświetlanie wejść"), editor);
                    },
                    .single = false});
    registerWindow({.name = "pager",
                    .create = [](Workbench& w) -> QWidget* {
                        TFormDn* editor = showTarnEditor(w);
                        editor->showPage(QStringLiteral("Powiadamianie"), {});
                        return new TFormPager(editor->binding(), editor);
                    },
                    .single = false});
    registerWindow({.name = "tbl",
                    .create = [](Workbench& w) -> QWidget* { return new TFormTbl(w.ws(), w.dialogParent()); },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
