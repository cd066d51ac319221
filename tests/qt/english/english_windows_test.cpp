// The English edition: with the English text module the main window, the Tarn editor's pages, the event list
// and the login show no Polish text. Every widget's text is walked; a Polish letter or a known Polish word
// fails the test with the widget and the text named.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "shell/workbench/feature_registry.h"
#include "tests/qt/shell/shell_fixture.h"
#include "translations/text_module.h"

namespace panlink {
namespace {

using testing::ShellFixture;

// Polish letters, and Polish words of the program that are written without them.
bool polish(const QString& text) {
    // A Polish letter anywhere in the text is enough to report it; the pattern is a function-local
    // static, so it is built once and shared by every call.
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    // Each word must stand whole between the \b boundaries, and the match is case-sensitive: "Typ"
    // does not flag "Type", and "Alarm\w+" flags "Alarmy" but not the English "Alarm".
    static const QRegularExpression words(QStringLiteral(
        "\\b(Wejście|Wejścia|Wyjście|Wyjścia|Strefa|Strefy|Opcje|Zapis|Zapisz|Odczyt|Brak|Dane|Nazwa|Nazwy|"
        "Uwagi|Adres|Czas|Plik|Pomoc|Nowy|Tak|Nie|Zdarzenia|Centrala|Komunikacja|Wydruk|Informacje|Powiadamianie|"
        "Manipulatory|Kody|Hasło|Numer|Funkcja|Typ|Zał|Wył|sek|Ilość|Opóźnienie|Użytkownik|Konfiguracja|"
        "Przerwij|Wybierz|Anuluj|Dalej|Koniec|Alarm\\w+|Sabotaż|Blokada|Czuwanie|Kasowanie|Awaria|Wszystko|"
        "Monitorowanie|Parametry|Liczniki|Impulsowe|Tonowe|Parzystość|Transmisja|Drukowanie|Podświetlenie|"
        "Telefon|Telefony|Zmiana|Wersja|Odbiornik|Kontroler|Moduł|Wyzwalanie|Tryb|Bez|Nr|tel|telefonu|centrali|"
        "komputera|licznika|Maksimum|Korekta|zegara|Zawieszanie|monitorowania|Sygnalizacja|awarii|strefie|"
        "strefy|Niewykorz|Odpowiadanie|Serwisowy|testu|odebrania|jednej|wejść|wyjść|Stacje|opcje|"
        "w|z|na|i|oraz|lub|dla|od|po|przy|przez|jest|tylko|czas|godz|Maks|braku|nar|brak|bez|komunikat|komunikatu|tekstowy|typu|Sty|Zatrz|Stacja|albo|Tekst|Telefonowanie|KOD|NAPAD|PRZYMUS|Usuń|Dodaj|Zamknij|Drukuj|Filtr|Sortuj)\\b"));
    // Either pattern is enough; the letter check runs first, and the word list runs only when no
    // letter matched.
    return letters.match(text).hasMatch() || words.match(text).hasMatch();
}

// One flagged text and where it was found: the widget's class and object name, then the property,
// head, cell, tab or item it came from.
struct Finding {
    QString where;
    QString text;
};

// Walks a widget tree and gathers each shown text that polish() flags: widget() starts the walk,
// one() reads a single widget's texts, view() reads item models and action() reads actions and
// their submenus.
class TextWalk {
public:
    void text(const QString& where, const QString& shown) {
        // An empty text is never a finding, and the regular expressions are never run on it.
        if (!shown.isEmpty() && polish(shown))
            found.push_back({where, shown});
    }
    void action(const QString& where, const QAction& action) {
        // Named by its object name, or by its caption when it has none, after the owning widget's
        // label.
        const QString name = where + QLatin1Char('/') + (action.objectName().isEmpty() ? action.text() : action.objectName());
        text(name + QStringLiteral(" text"), action.text());
        // A recent file's tooltip is its path, the user's own name.
        if (!action.text().startsWith(QLatin1Char('&')) || !action.text().contains(QStringLiteral(" : "))) {
            // Reached unless the caption both starts with '&' and contains " : ", as a recent-file
            // entry like "&1 : name" does; such a caption is still checked above.
            text(name + QStringLiteral(" tooltip"), action.toolTip());
            text(name + QStringLiteral(" status tip"), action.statusTip());
        }
        // The submenu is walked as a whole tree; a menu that is also reached as a child of the
        // window is walked twice, so a finding can appear more than once.
        if (QMenu* menu = action.menu())
            widget(*menu);
    }
    void view(const QString& where, const QAbstractItemView& view) {
        const QAbstractItemModel* model = view.model();
        // A view with no model has nothing to show, so it adds no findings.
        if (!model)
            return;
        // Only the top level under the root index is walked; the children of a tree view's items
        // are not visited.
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            text(where + QStringLiteral(" head %1").arg(column),
                 model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            text(where + QStringLiteral(" head tip %1").arg(column),
                 model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        // Each row's vertical head, then each of its cells, by display text and tooltip.
        for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
            text(where + QStringLiteral(" row head %1").arg(row),
                 model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString());
            for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view.rootIndex());
                text(where + QStringLiteral(" cell %1,%2").arg(row).arg(column),
                     model->data(index, Qt::DisplayRole).toString());
                text(where + QStringLiteral(" cell tip %1,%2").arg(row).arg(column),
                     model->data(index, Qt::ToolTipRole).toString());
            }
        }
    }
    void one(QWidget& w) {
        // For example "QLabel (unnamed)" for a label with no object name.
        const QString where = QString::fromLatin1(w.metaObject()->className()) + QLatin1Char(' ') +
                              (w.objectName().isEmpty() ? QStringLiteral("(unnamed)") : w.objectName());
        // Only a top-level window shows its title, so child widgets' titles are not checked.
        if (w.isWindow())
            text(where + QStringLiteral(" title"), w.windowTitle());
        text(where + QStringLiteral(" tooltip"), w.toolTip());
        text(where + QStringLiteral(" accessible name"), w.accessibleName());
        // The checks are not exclusive: a widget matching several casts has each matching text
        // checked.
        if (auto* label = qobject_cast<QLabel*>(&w))
            text(where, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(&w))
            text(where, button->text());
        if (auto* box = qobject_cast<QGroupBox*>(&w))
            text(where, box->title());
        if (auto* menu = qobject_cast<QMenu*>(&w))
            text(where + QStringLiteral(" title"), menu->title());
        if (auto* edit = qobject_cast<QLineEdit*>(&w))
            text(where + QStringLiteral(" placeholder"), edit->placeholderText());
        if (auto* tabs = qobject_cast<QTabBar*>(&w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                text(where + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
                text(where + QStringLiteral(" tab tip %1").arg(i), tabs->tabToolTip(i));
            }
        }
        if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            for (int i = 0; i < combo->count(); ++i)
                text(where + QStringLiteral(" item %1").arg(i), combo->itemText(i));
        }
        // A header view shows its table's heads, walked with the table.
        if (auto* itemView = qobject_cast<QAbstractItemView*>(&w); itemView && !qobject_cast<QHeaderView*>(&w))
            view(where, *itemView);
        // The widget's own actions, such as a toolbar's or a context menu's, carry this widget's
        // label as their prefix.
        for (QAction* action : w.actions())
            this->action(where, *action);
    }
    void widget(QWidget& root) {
        // findChildren does not return the root itself, so the root is read first.
        one(root);
        // findChildren searches recursively, so every descendant is read by one().
        for (QWidget* child : root.findChildren<QWidget*>())
            one(*child);
    }

    // Findings accumulate across calls, so one walk can cover several windows, as
    // eventListAndLoginShowNoPolish does.
    std::vector<Finding> found;
};

std::string report(const std::vector<Finding>& found) {
    QString out;
    for (const Finding& f : found)
        out += f.where + QStringLiteral(": \"") + f.text + QStringLiteral("\"\n");
    // One line per finding, as: where: "text".
    return out.toStdString();
}

struct EnglishShell : ::testing::Test {
    void SetUp() override {
        // The application must exist before the module is installed and before any widget is
        // created.
        testing::widgetApplication();
        // The translator goes in before the shell is built, so every window made afterwards takes
        // its English texts; a failure here stops SetUp.
        ASSERT_TRUE(installTextModule(*QCoreApplication::instance(), module, QStringLiteral(PANLINK_PROGRAM_FOLDER)));
        // The program takes its edition from the module before it builds any window.
        shell = std::make_unique<ShellFixture>(nullptr, nullptr, 1, nullptr,
                                               [](ShellServices& services) { services.ws().edition.code = "EN"; });
        // The English Tarn 4 template: the names it holds are English, as an English installation has them.
        shell->window->openFile(QStringLiteral(PANLINK_ENGLISH_TARN4));
        // The editor window opens only once the template has loaded, so the test polls until it
        // does.
        ASSERT_TRUE(ShellFixture::waitUntil([&] { return shell->services->openWindow(QStringLiteral("editor")); }));
        shell->window->idlePass();
    }
    void TearDown() override {
        // The windows are destroyed before the translator is removed from the application.
        shell.reset();
        QCoreApplication::removeTranslator(&module);
    }
    TextModule module;
    std::unique_ptr<ShellFixture> shell;
};

TEST_F(EnglishShell, mainWindowAndTarnEditorShowNoPolish) {
    TextWalk walk;
    // The menus' items as they open: their captions follow the state when they show.
    for (QMenu* menu : shell->window->findChildren<QMenu*>())
        emit menu->aboutToShow();
    // Every page shown once, so that each fills what it shows.
    for (QTabWidget* tabs : shell->window->findChildren<QTabWidget*>()) {
        // Each page becomes current in turn, with its events processed, so that every page fills
        // the texts it shows.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
    }
    // The walk runs only after every menu and page has filled its texts.
    walk.widget(*shell->window);
    // The message gives the number of findings, then each one with its widget and text.
    EXPECT_TRUE(walk.found.empty()) << walk.found.size() << " Polish texts:\n" << report(walk.found);
}

TEST_F(EnglishShell, eventListAndLoginShowNoPolish) {
    TextWalk walk;
    QWidget* events = shell->services->showWindow(QStringLiteral("events"));
    ASSERT_NE(events, nullptr);
    walk.widget(*events);
    const RegisteredWindow* login = findWindow(QStringLiteral("login"));
    ASSERT_NE(login, nullptr);
    // The login dialog is created directly from its registration and is never shown; the test owns
    // it and deletes it after the walk.
    QWidget* dialog = login->create(*shell->services);
    ASSERT_NE(dialog, nullptr);
    walk.widget(*dialog);
    delete dialog;
    EXPECT_TRUE(walk.found.empty()) << walk.found.size() << " Polish texts:\n" << report(walk.found);
}

}  // namespace
}  // namespace panlink
