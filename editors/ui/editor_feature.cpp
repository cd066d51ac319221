// The editors as a feature of the program: the Tarn, Mira and Vela editors as the editors of their families
// (each opens by itself when data of its family is opened or read), the memory table of the service toolbar,
// and the windows scripts/screenshot renders.

#include <QMdiSubWindow>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/device_kind.h"
#include "core/new_device.h"
#include "editors/ui/lcd_inputs_window.h"
#include "editors/ui/memory_table_window.h"
#include "editors/ui/mira_editor.h"
#include "editors/ui/pager_window.h"
#include "editors/ui/tarn_editor.h"
#include "editors/ui/vela_editor.h"
#include "engine/engine.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

const QString kTarnEditor = QStringLiteral("editor");
const QString kMiraEditor = QStringLiteral("mira");
const QString kVelaEditor = QStringLiteral("vela");

// The editor follows the engine's refreshes: the kind and the image (it refills, or closes for another
// family), the image bytes of a block, the transfer state and the rights.
void followEngine(Workbench& workbench, FamilyEditor* editor) {
    EngineEvents& events = workbench.events();
    QObject::connect(&events, &EngineEvents::viewChanged, editor,
                     [editor](View view) { editor->refreshView(static_cast<int>(view)); });
    QObject::connect(&events, &EngineEvents::imageRangeChanged, editor, &FamilyEditor::refreshImageRange);
    QObject::connect(&events, &EngineEvents::commandsChanged, editor,
                     [editor] { editor->refreshView(static_cast<int>(View::Commands)); });
}

// Opening or reading data of a family, or a new kind, opens that family's editor when it is not open; the
// open editor of another family closes itself on the same refresh. A refresh that changed neither the kind
// nor the image (a save, an event read) opens nothing. An operation refreshes several times on its way (the
// containers cleared, then the file's kind and image), so the editor is chosen once the event loop is back,
// for the kind the operation ended with.
void openFamilyEditors(Workbench& workbench) {
    struct Seen {
        DeviceKind kind;
        std::vector<uint8_t> image;
        bool pending = false;
    };
    const auto image = [&workbench] {
        const auto bytes = workbench.ws().workImage.span(0, kImageSize);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    auto seen = std::make_shared<Seen>(Seen{workbench.ws().deviceKind, image()});
    const auto decide = [&workbench, seen, image] {
        seen->pending = false;
        std::vector<uint8_t> now = image();
        if (workbench.ws().deviceKind == seen->kind && now == seen->image)
            return;
        seen->kind = workbench.ws().deviceKind;
        seen->image = std::move(now);
        const QString window = editorWindowFor(seen->kind);
        const bool ours = window == kTarnEditor || window == kMiraEditor || window == kVelaEditor;
        if (ours && workbench.openWindow(window) == nullptr)
            workbench.showWindow(window);
    };
    QObject::connect(&workbench.events(), &EngineEvents::viewChanged, &workbench.events(),
                     [&workbench, seen, decide](View view) {
                         if (view != View::Editor || seen->pending)
                             return;
                         seen->pending = true;
                         QTimer::singleShot(0, &workbench.events(), decide);
                     });
}

void showMaximised(Workbench&, QWidget* editor, bool created) {
    if (created && editor->parentWidget() != nullptr)
        editor->parentWidget()->showMaximized();
}

// The editor of a family for scripts/screenshot: over the template of the "Nowy" item `tag` unless data of
// the family is open already (a data file named on the command line).
FamilyEditor* showFamilyEditor(Workbench& workbench, const QString& window, bool (*family)(DeviceKind), int tag) {
    if (!family(workbench.ws().deviceKind))
        selectNewDevice(workbench.ws(), tag);
    return qobject_cast<FamilyEditor*>(workbench.showWindow(window));
}

// "mira-<page>" and "vela-<page>": the editor on the page, and on the sub-page after it.
const struct {
    const char* name;
    const char* page;
    const char* subPage;
} kFamilyPages[] = {
    {"mira-informacje", "Informacje", ""},
    {"mira-opcje", "Opcje", ""},
    {"mira-nazwy", "Nazwy", ""},
    {"mira-wejscia", "Wejścia", ""},
    {"mira-strefy", "Strefy", ""},
    {"mira-wyjscia", "Wyjścia", ""},
    {"mira-stacje", "Monitoring", "Stacje i opcje"},
    {"mira-kody", "Monitoring", "Kody  - wejścia/strefy"},
    {"mira-kody-system", "Monitoring", "Kody - system"},
    {"mira-powiadamianie", "Powiadamianie", ""},
    {"vela-informacje", "Informacje", ""},
    {"vela-opcje", "Opcje", ""},
    {"vela-wejscia-wyjscia", "Wejścia / Wyjścia", ""},
    {"vela-monitorowanie", "Monitorowanie", ""},
};

QWidget* createTarnEditor(Workbench& workbench) {
    Engine& engine = workbench.engine();
    auto* editor =
        new TFormDn(workbench.ws(), TarnEditorLinks{&engine.panelCommands(), &engine.port(), workbench.serviceMode()});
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
    registerEditor({isMira, kMiraEditor});
    registerEditor({isVela, kVelaEditor});
    registerSetUp(openFamilyEditors);
    registerWindow({.name = kMiraEditor,
                    .create = [](Workbench& w) -> QWidget* {
                        auto* editor = new TFormMira(w.ws());
                        followEngine(w, editor);
                        return editor;
                    },
                    .workArea = true,
                    .shown = showMaximised});
    registerWindow({.name = kVelaEditor,
                    .create = [](Workbench& w) -> QWidget* {
                        auto* editor = new TFormVela(w.ws());
                        followEngine(w, editor);
                        return editor;
                    },
                    .workArea = true,
                    .shown = showMaximised});
    for (const auto& page : kFamilyPages) {
        const bool mira = QString::fromLatin1(page.name).startsWith(QStringLiteral("mira"));
        registerWindow({.name = QString::fromLatin1(page.name),
                        .create = [page, mira](Workbench& w) -> QWidget* {
                            FamilyEditor* editor =
                                mira ? showFamilyEditor(w, kMiraEditor, isMira, kind::MiraV6)
                                     : showFamilyEditor(w, kVelaEditor, isVela, 88);
                            if (editor != nullptr)
                                editor->showPage(QString::fromUtf8(page.page), QString::fromUtf8(page.subPage));
                            return editor;
                        },
                        .single = false});
    }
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
