// Printing as a feature of the program: the print menu ("Wydruk") with the items of the current family, the
// toolbar's print button with the same items, the preview of one section and the selection window.

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "print/print_sections.h"
#include "print/ui/print_windows.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/feature_registry.h"
#include "shell/workbench/workbench.h"

namespace panlink {

namespace {

// Key that ties the registered menu, its commands and the caption hook together; the translated
// "&Wydruk" is only the menu's visible title.
const QString kMenu = QStringLiteral("Wydruk");

// `name` is also the QAction's object name, which is how refreshCaptions and the toolbar drop-down
// find the created action; `order` places it in the menu.
struct PrintItem {
    const char* name;
    CommandId id;
    PrintSection section;
    int order;
};
// Orders 10 to 50 leave room for the selection item, which is registered after these with order
// 60.
constexpr PrintItem kItems[] = {
    {"printOptions", CommandId::PrintOptions, PrintSection::Options, 10},
    {"printKeypad", CommandId::PrintKeypad, PrintSection::Keypad, 20},
    {"printInputsOutputs", CommandId::PrintInputsOutputs, PrintSection::InputsOutputs, 30},
    {"printMonitoring", CommandId::PrintMonitoring, PrintSection::Monitoring, 40},
    {"printNotification", CommandId::PrintNotification, PrintSection::Notification, 50},
};

// A function-local static, so the selection window's checkboxes and keypad persist for the whole
// run; every TFormPrn gets a reference to this one object and reopens with the last choices.
PrintChoices& choices() {
    static PrintChoices kept;
    return kept;
}

// The position is restored before the dialog is shown and saved when it finishes, so the next
// preview opens where the last one closed.
TFormDrukSG* createPreview(Workbench& w) {
    auto* preview = new TFormDrukSG(w.ws(), w.dialogParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    w.restorePosition(*preview, true);
    QObject::connect(preview, &QDialog::finished, preview, [&w, preview] { w.savePosition(*preview); });
    return preview;
}

void showPreview(Workbench& w, PrintSection section) {
    TFormDrukSG* preview = createPreview(w);
    // When buildSection has nothing for this section, the dialog is never shown and is disposed of
    // instead of opening empty.
    if (!preview->showSection(section)) {
        preview->deleteLater();
        return;
    }
    preview->open();
}

TFormPrn* createSelection(Workbench& w) {
    auto* window = new TFormPrn(w.ws(), choices(), w.dialogParent());
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

// The items' captions follow the family (the options item of a Mira names "Nazwy", of a Vela the inputs and
// outputs).
void refreshCaptions(Workbench& w) {
    // Without a frame there are no actions to find, so there is nothing to relabel.
    QWidget* frame = w.dialogParent();
    if (frame == nullptr)
        return;
    for (const PrintItem& item : kItems) {
        if (auto* action = frame->findChild<QAction*>(QString::fromLatin1(item.name))) {
            // Captions depend on the device kind, unlike the fixed registration text from
            // sectionCaption. setText runs only on a real change, because this runs on every idle
            // signal.
            const QString caption = QObject::tr(menuCaption(item.section, w.ws().deviceKind).c_str());
            if (action->text() != caption)
                action->setText(caption);
        }
    }
}

// Runs once during static initialisation; the bool exists only to force the lambda to run.
const bool registered = [] {
    registerMenu({kMenu, QObject::tr("&Wydruk"), 35});
    for (const PrintItem& item : kItems) {
        // Copied out so each lambda captures the section by value.
        const PrintSection section = item.section;
        registerCommand(
            {.name = QString::fromLatin1(item.name),
             .id = item.id,
             .menu = kMenu,
             .order = item.order,
             .text = QObject::tr(sectionCaption(section).c_str()),
             .run = [section](Workbench& w) { showPreview(w, section); },
             .visible = [section](Workbench& w) { return familyHasSection(w.ws().deviceKind, section); }});
    }
    // Order 60 with separatorBefore puts "Wybierz..." last, below a separator line.
    registerCommand({.name = "printSelection",
                     .id = CommandId::PrintSelection,
                     .menu = kMenu,
                     .order = 60,
                     .separatorBefore = true,
                     .text = QObject::tr("Wybierz..."),
                     .run = [](Workbench& w) { createSelection(w)->open(); }});
    // The toolbar's print button opens the selection; its drop-down holds the menu's items.
    registerCommand({.name = "print",
                     .id = CommandId::Print,
                     .text = QObject::tr("Wydruk"),
                     .run = [](Workbench& w) { createSelection(w)->open(); },
                     .toolbar = 90,
                     .hint = QObject::tr("Wydruki"),
                     .dropDown =
                         [](Workbench& w, QMenu& menu) {
                             // The drop-down reuses the menu's own QAction objects, looked up by
                             // name, so it shows the same captions and runs the same handlers; a
                             // name with no action is skipped.
                             QWidget* frame = w.dialogParent();
                             if (frame == nullptr)
                                 return;
                             for (const char* name :
                                  {"printOptions", "printKeypad", "printInputsOutputs", "printMonitoring",
                                   "printNotification", "printSelection"}) {
                                 if (QAction* action = frame->findChild<QAction*>(QString::fromLatin1(name)))
                                     menu.addAction(action);
                             }
                         }});
    // Captions are refreshed before the menu opens and on each idle signal, so the toolbar
    // drop-down also follows a family change without the menu being opened.
    registerMenuHook({kMenu, [](Workbench& w, QMenu&) { refreshCaptions(w); }});
    registerSetUp([](Workbench& w) {
        // The frame is the connection's context, so the connection ends when the frame is
        // destroyed.
        QObject::connect(&w.events(), &EngineEvents::idle, w.dialogParent(), [&w] { refreshCaptions(w); });
    });

    registerWindow({.name = "print-preview",
                    .create = [](Workbench& w) -> QWidget* {
                        TFormDrukSG* preview = createPreview(w);
                        // Opens on the Options section; unlike showPreview, a failed build is not
                        // checked here.
                        preview->showSection(PrintSection::Options);
                        return preview;
                    },
                    .single = false});
    registerWindow({.name = "print-selection",
                    .create = [](Workbench& w) -> QWidget* { return createSelection(w); },
                    .single = false});
    return true;
}();

}  // namespace

}  // namespace panlink
