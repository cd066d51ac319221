// Opening the Tarn editor on a Tarn 6 configuration and showing every page once, and refilling every page
// after a read, each against a plain tab widget with the same number of pages and of empty tables built and
// shown in the same run. Run with QT_QPA_PLATFORM=offscreen on a machine without a screen.

#include "editors/ui/tarn_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/new_device.h"
#include "core/protected_bytes.h"
#include "core/workspace.h"

namespace {

using namespace panlink;

QApplication& application() {
    static int argc = 1;
    static char name[] = "tarn_editor_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

struct Tarn6 {
    Tarn6() {
        ws.programFolder = QCoreApplication::applicationDirPath().toStdString();
        ws.currentUser = 1;
        ws.userRights = 0xFFFF;
        selectNewDevice(ws, 6);
    }
    Workspace ws;
};

// Every page and sub-page of the editor, in tab order.
std::vector<std::pair<QString, QString>> everyPage(const TFormDn& form) {
    std::vector<std::pair<QString, QString>> pages;
    for (int i = 0; i < form.pages()->count(); ++i) {
        if (!form.pages()->isTabVisible(i))
            continue;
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

Shape editorShape() {
    Tarn6 tarn;
    TFormDn form(tarn.ws, {});
    return {static_cast<int>(everyPage(form).size()),
            static_cast<int>(form.findChildren<QTableWidget*>().size())};
}

void BM_OpenTarnEditorAndShowEveryPage(benchmark::State& state) {
    application();
    Tarn6 tarn;
    for (auto _ : state) {
        TFormDn form(tarn.ws, {});
        form.resize(1366, 768);
        form.show();
        for (const auto& [page, sub] : everyPage(form)) {
            form.showPage(page, sub);
            QApplication::processEvents();
        }
        benchmark::DoNotOptimize(form.pages()->currentIndex());
    }
}
BENCHMARK(BM_OpenTarnEditorAndShowEveryPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenPlainTabsAndShowEveryPage(benchmark::State& state) {
    application();
    const Shape shape = editorShape();
    for (auto _ : state) {
        QTabWidget tabs;
        std::vector<QWidget*> pages;
        for (int i = 0; i < shape.pages; ++i) {
            auto* page = new QWidget;
            new QVBoxLayout(page);
            pages.push_back(page);
            tabs.addTab(page, QStringLiteral("Strona %1").arg(i));
        }
        for (int i = 0; i < shape.tables; ++i) {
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
BENCHMARK(BM_OpenPlainTabsAndShowEveryPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefillEveryEditorPageAfterARead(benchmark::State& state) {
    application();
    Tarn6 tarn;
    TFormDn form(tarn.ws, {});
    form.resize(1366, 768);
    form.show();
    uint8_t value = 0;
    for (auto _ : state) {
        // A read changes bytes all over the image and then asks the editor to follow it.
        for (std::size_t offset = 96; offset < 512; offset += 7)
            tarn.ws.workImage.at(offset) = value;
        ++value;
        form.refreshView(static_cast<int>(View::Editor));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RefillEveryEditorPageAfterARead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A direct-cable read refreshes the editor after every block it receives: only the controls over the
// block's bytes on the page on screen follow it (the page with the most bound cells).
void BM_RefreshEditorAfterAReceivedBlock(benchmark::State& state) {
    application();
    Tarn6 tarn;
    TFormDn form(tarn.ws, {});
    form.resize(1366, 768);
    form.show();
    form.showPage(QStringLiteral("Wejścia"));
    QApplication::processEvents();
    std::array<uint8_t, 16> block{};
    std::size_t offset = 96;
    for (auto _ : state) {
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(tarn.ws.workImage.at(offset + i) + 1);
        const ImageRange changed = storeReadBlock(tarn.ws, offset, block);
        form.refreshImageRange(static_cast<int>(changed.first), static_cast<int>(changed.count));
        offset = offset + block.size() >= 512 ? 96 : offset + block.size();
    }
}
BENCHMARK(BM_RefreshEditorAfterAReceivedBlock)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefillPlainTables(benchmark::State& state) {
    application();
    const Shape shape = editorShape();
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
            table->clearContents();
            table->viewport()->update();
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefillPlainTables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
