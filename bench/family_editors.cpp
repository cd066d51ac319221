// Opening the Mira and Vela editors on their templates and showing every page once, and refilling every page
// after a read, each against a plain tab widget with the same number of pages and of empty tables built and
// shown in the same run. Run with QT_QPA_PLATFORM=offscreen on a machine without a screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/new_device.h"
#include "core/workspace.h"
#include "editors/ui/mira_editor.h"
#include "editors/ui/vela_editor.h"

namespace {

using namespace panlink;

// QApplication keeps references to argc and argv, so they are static; the application is never
// deleted and lives until exit.
QApplication& application() {
    static int argc = 1;
    static char name[] = "family_editor_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A new configuration of a "Nowy" item: 0x66 a Mira 6, 88 a Vela of revision 8.
struct Panel {
    explicit Panel(int tag) {
        ws.programFolder = QCoreApplication::applicationDirPath().toStdString();
        ws.currentUser = 1;
        ws.userRights = 0xFFFF;
        selectNewDevice(ws, tag);
    }
    Workspace ws;
};

// Tag 88 gives a Vela editor; any other tag gives a Mira editor.
std::unique_ptr<FamilyEditor> editorOf(Workspace& ws, int tag) {
    if (tag == 88)
        return std::make_unique<TFormVela>(ws);
    return std::make_unique<TFormMira>(ws);
}

// Each entry is a page caption and a sub-page caption; a page with no QTabWidget beneath it gives
// one entry with an empty sub-page caption, so a page with four sub-tabs counts four times.
std::vector<std::pair<QString, QString>> everyPage(const FamilyEditor& form) {
    std::vector<std::pair<QString, QString>> pages;
    for (int i = 0; i < form.pages()->count(); ++i) {
        const QString caption = form.pages()->tabText(i);
        auto* sub = form.pages()->widget(i)->findChild<QTabWidget*>();
        if (sub == nullptr) {
            pages.emplace_back(caption, QString());
            continue;
        }
        for (int j = 0; j < sub->count(); ++j)
            pages.emplace_back(caption, sub->tabText(j));
    }
    return pages;
}

struct Shape {
    int pages = 0;
    int tables = 0;
};

// Builds a separate editor that is never shown, only to count its pages as everyPage does and all
// its tables, so the baseline has the same number of each.
Shape editorShape(int tag) {
    Panel panel(tag);
    auto form = editorOf(panel.ws, tag);
    return {static_cast<int>(everyPage(*form).size()), static_cast<int>(form->findChildren<QTableWidget*>().size())};
}

void BM_OpenEditorAndShowEveryPage(benchmark::State& state) {
    application();
    const int tag = static_cast<int>(state.range(0));
    Panel panel(tag);
    for (auto _ : state) {
        auto form = editorOf(panel.ws, tag);
        // Both the editor and the baseline are shown at the same size, so layouts do comparable
        // work.
        form->resize(1366, 768);
        form->show();
        for (const auto& [page, sub] : everyPage(*form)) {
            form->showPage(page, sub);
            // Events are processed after each page so that its layout and painting fall inside the
            // timed iteration.
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(form->pages()->currentIndex());
    }
}
BENCHMARK(BM_OpenEditorAndShowEveryPage)->Arg(0x66)->Arg(88)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenPlainTabsAndShowEveryPage(benchmark::State& state) {
    application();
    // The shape is measured once, outside the timed loop.
    const Shape shape = editorShape(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTabWidget tabs;
        std::vector<QWidget*> pages;
        for (int i = 0; i < shape.pages; ++i) {
            // addTab gives the tab widget ownership, so pages and tables are destroyed with it at
            // the end of each iteration.
            auto* page = new QWidget;
            new QVBoxLayout(page);
            pages.push_back(page);
            tabs.addTab(page, QStringLiteral("Strona %1").arg(i));
        }
        for (int i = 0; i < shape.tables; ++i) {
            // Tables go round the pages in turn: 10 tables over 4 pages put 3, 3, 2 and 2 on them.
            QWidget* page = pages[static_cast<std::size_t>(i % shape.pages)];
            page->layout()->addWidget(new QTableWidget(page));
        }
        tabs.resize(1366, 768);
        tabs.show();
        for (int i = 0; i < shape.pages; ++i) {
            tabs.setCurrentIndex(i);
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(tabs.currentIndex());
    }
}
BENCHMARK(BM_OpenPlainTabsAndShowEveryPage)->Arg(0x66)->Arg(88)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefillEveryEditorPageAfterARead(benchmark::State& state) {
    application();
    const int tag = static_cast<int>(state.range(0));
    Panel panel(tag);
    auto form = editorOf(panel.ws, tag);
    form->resize(1366, 768);
    form->show();
    uint8_t value = 0;
    for (auto _ : state) {
        // A read changes bytes all over the image and then asks the editor to follow it.
        for (std::size_t offset = 8; offset < 512; offset += 7)
            panel.ws.workImage.at(offset) = value;
        // The value changes on every iteration, so each refresh meets bytes different from the
        // previous one.
        ++value;
        form->refreshView(static_cast<int>(View::Editor));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RefillEveryEditorPageAfterARead)->Arg(0x66)->Arg(88)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefillPlainTables(benchmark::State& state) {
    application();
    const Shape shape = editorShape(static_cast<int>(state.range(0)));
    QTabWidget tabs;
    std::vector<QTableWidget*> tables;
    for (int i = 0; i < shape.pages; ++i) {
        auto* page = new QWidget;
        new QVBoxLayout(page);
        tabs.addTab(page, QStringLiteral("Strona %1").arg(i));
    }
    for (int i = 0; i < shape.tables; ++i) {
        QWidget* page = tabs.widget(i % shape.pages);
        auto* table = new QTableWidget(page);
        page->layout()->addWidget(table);
        tables.push_back(table);
    }
    tabs.show();
    for (auto _ : state) {
        for (QTableWidget* table : tables) {
            // The tables are empty, so this times only clearing and scheduling a repaint; the one
            // processEvents below then runs every repaint.
            table->clearContents();
            table->viewport()->update();
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefillPlainTables)->Arg(0x66)->Arg(88)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
