// The event list window, its filter and its printout, offscreen.

#include "events/ui/event_windows.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <fstream>
#include <random>

#include "core/data_file_open.h"
#include "events/event_store.h"
#include "tests/qt/shell/shell_fixture.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

// Every test in this file shares one widget application; the constructor calls this before it
// builds any widget.
QApplication& app() {
    return testing::widgetApplication();
}

// A Tarn history of `count` events over March and April, oldest first, with a mark at the start and one in
// the middle, as two reads that did not join leave it.
std::vector<StoredEvent> history(std::size_t count) {
    // A fixed seed makes every run write the same history, so the dates and marks the tests expect
    // hold on each run.
    std::mt19937 random(7);
    std::vector<StoredEvent> events{StoredEvent{}};
    for (std::size_t i = 0; i < count; ++i) {
        // With count = 300 the middle mark goes in before i = 150, so events[0] and events[151]
        // are the two marks.
        if (i == count / 2)
            events.push_back(StoredEvent{});
        // The precedence is (i * 7) % 600, so minutes run from 480 to 1079; for i = 150, 1050 %
        // 600 = 450 gives minute 930.
        const unsigned minute = static_cast<unsigned>(8 * 60 + i * 7 % 600);
        // Days climb from 1 to 28 over the history; for count = 300 and i = 299, 8372 / 300 = 27
        // gives day 28.
        const unsigned day = 1 + static_cast<unsigned>(i * 28 / count);
        // The first half falls in month 3 and the second in month 4, because i * 2 / count is 0
        // below count / 2 and 1 from there on.
        const unsigned month = 3 + static_cast<unsigned>(i * 2 / count);
        const unsigned group = random() % 6;
        const uint8_t code =
            group == 5 ? static_cast<uint8_t>(random() % 45) : static_cast<uint8_t>(random() % 0xD0);
        // The bytes are month << 4 with the minute's high bits, the minute's low byte, group << 5
        // with the day, then the code. Minute 930 in month 4 packs as 0x43 and 0xA2.
        events.push_back({{static_cast<uint8_t>(month << 4 | minute >> 8), static_cast<uint8_t>(minute),
                           static_cast<uint8_t>(group << 5 | day), code},
                          static_cast<uint16_t>(i % 256 * 4)});
    }
    return events;
}

class EventWindows : public ::testing::Test {
protected:
    // Each test starts from a Tarn workspace with both file names set, because the windows read
    // the event file that eventFilePath derives from the workspace.
    EventWindows() {
        app();
        t.ws.deviceKind = kind::TarnV4;
        t.ws.currentFileName = "OBIEKT.CT4";
        t.ws.eventFileName = "OBIEKT.ET4";
        // Widths and geometry are kept in an ini file inside the test's workspace root, so runs do
        // not share them.
        settings = std::make_unique<QSettings>(QString::fromStdString((t.root / "panlink.ini").string()),
                                               QSettings::IniFormat);
    }
    void writeHistory(std::size_t count) {
        // Each call replaces the event file, so a later call within a test changes what the next
        // refresh reads.
        const auto bytes = encodeEventFile(history(count));
        std::ofstream(eventFilePath(t.ws), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    testing::TestWorkspace t;
    std::unique_ptr<QSettings> settings;
};

TEST_F(EventWindows, listShowsTheHistoryNewestFirstWithColoursAndMarks) {
    writeHistory(300);
    // The false argument selects the four-column list; with true the same window shows seven
    // columns.
    TFormEV window(t.ws, settings.get(), false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lista zdarzeń : wszystkie zdarzenia"));
    EventListModel& model = window.model();
    // 300 events and 2 marks make 302 rows.
    ASSERT_EQ(model.rowCount(), 302);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Zdarzenia:"));

    for (int row = 0; row < 302; ++row) {
        const std::string& line = model.line(row);
        const QString description = model.data(model.index(row, 3), Qt::DisplayRole).toString();
        EXPECT_EQ(description.toStdString(), std::string(eventLineDescription(line)));
        EXPECT_EQ(model.data(model.index(row, 3), Qt::ForegroundRole).value<QColor>(),
                  EventListModel::classColour(eventLineClass(line)));
        EXPECT_EQ(model.isMark(row), isDiscontinuityLine(line));
    }
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toInt(), 1);
    // Row 0 is i = 299, the last event written, which is day 28 of month 4.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("28/04"));
    // The oldest row, 301, is the mark that history puts at the front.
    EXPECT_TRUE(model.isMark(301));
    // The middle mark sits at events[151], which is row 301 - 151 = 150 once the order is
    // reversed.
    EXPECT_TRUE(model.isMark(150));
    EXPECT_EQ(EventListModel::classColour('A'), QColor(Qt::red));
    EXPECT_EQ(EventListModel::classColour(' '), QColor(192, 192, 192));

    // A short list still fills the grid.
    writeHistory(3);
    // Three events and their two marks make five entries; the model pads up to kMinimumRows, and
    // rows past the entries hold no data.
    window.refreshView(static_cast<int>(View::EventList));
    EXPECT_EQ(model.rowCount(), EventListModel::kMinimumRows);
    EXPECT_FALSE(model.isEntry(10));
    EXPECT_FALSE(model.data(model.index(10, 3), Qt::DisplayRole).isValid());

    TFormEV service(t.ws, nullptr, true);
    EXPECT_EQ(service.model().columnCount(), 7);
    // In the service layout row 0 is i = 2. Its second field, 2 % 256 * 4 = 8, appears in column 5
    // as four digits.
    EXPECT_EQ(service.model().data(service.model().index(1, 4), Qt::DisplayRole).toString(),
              QStringLiteral("0001"));
    EXPECT_EQ(service.model().data(service.model().index(0, 5), Qt::DisplayRole).toString().left(5),
              QStringLiteral("0008 "));
}

TEST_F(EventWindows, filterSetsTheCaptionAndBadDatesKeepTheFullList) {
    writeHistory(300);
    TFormEV window(t.ws, settings.get(), false);
    EventFilter filter;
    // Only the first class is on, which the caption names "alarmy"; marks stay in the filtered
    // list beside class 'A' rows.
    filter.classes = {true, false, false, false, false, false};
    ASSERT_TRUE(window.applyFilter(filter));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zdarzenia wybrane: alarmy, "));
    for (std::size_t row = 0; row < window.log().size(); ++row) {
        const char c = eventLineClass(window.model().line(static_cast<int>(row)));
        EXPECT_TRUE(c == 'A' || window.model().isMark(static_cast<int>(row)));
    }

    filter.useDates = true;
    filter.from = "10-04";
    filter.to = "05-04";
    // "From" falls after "to", so the filter is refused. The full list and the caption come back,
    // an error waits in the workspace, and one Ding sounds.
    EXPECT_FALSE(window.applyFilter(filter));
    EXPECT_EQ(window.log().size(), 302u);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lista zdarzeń : wszystkie zdarzenia"));
    EXPECT_EQ(t.ws.pendingError(), "Wprowadzono niepoprawną datę: \"od dnia\" lub \"do dnia\".");
    EXPECT_EQ(t.ui.sounds, std::vector<Sound>{Sound::Ding});

    // The dialog hands back what it shows.
    TFormEventSort dialog(filter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybierz"));
    // Index 2 is the Except mode; the label above the text field changes with the choice.
    dialog.modeChoice->setCurrentIndex(2);
    EXPECT_EQ(dialog.textLabel->text(), QStringLiteral("zawierających tekst:"));
    dialog.fromField->setText(QStringLiteral("01-04"));
    // filter() builds its result from the fields: the edited "from", then "to" and the classes as
    // the dialog received them.
    const EventFilter back = dialog.filter();
    EXPECT_EQ(back.from, "01-04");
    EXPECT_EQ(back.to, "05-04");
    EXPECT_EQ(back.mode, TextMode::Except);
    EXPECT_EQ(back.classes, filter.classes);
}

TEST_F(EventWindows, columnWidthsAndPlaceAreRemembered) {
    writeHistory(10);
    {
        TFormEV window(t.ws, settings.get(), false);
        window.table().setColumnWidth(3, 333);
        window.setGeometry(40, 50, 700, 500);
    }
    TFormEV again(t.ws, settings.get(), false);
    EXPECT_EQ(again.table().columnWidth(3), 333);
    EXPECT_EQ(again.geometry(), QRect(40, 50, 700, 500));
    // A double click on a header fits the column to its texts.
    again.fitColumn(0);
    EXPECT_LT(again.table().columnWidth(0), 333);
}

TEST_F(EventWindows, printsToPdfAndToATextFile) {
    writeHistory(300);
    TFormEV window(t.ws, settings.get(), false);
    window.resize(800, 600);
    window.show();
    window.table().selectRow(4);
    // Rows 4, 6 and 9 are selected. The label gives the one-based span from first to last, 5 to
    // 10, and ignores the gaps.
    window.table().selectionModel()->select(window.model().index(9, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.table().selectionModel()->select(window.model().index(6, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);

    TFormDrukuj dialog(window);
    EXPECT_TRUE(dialog.selection->isEnabled());
    EXPECT_EQ(dialog.selectionLabel->text(), QStringLiteral("(zdarzenia: 5÷10)"));
    const std::size_t lines = dialog.linesPerPage();
    ASSERT_GT(lines, 20u);
    // One line past the 302 rows, the closing line of the printout, is counted. With 50 lines a
    // page this gives (303 + 49) / 50 = 7 pages.
    const int pages = static_cast<int>((302 + 1 + lines - 1) / lines);
    EXPECT_EQ(dialog.pageCount->maximum(), pages);
    EXPECT_EQ(dialog.pagesLabel->text(), QStringLiteral("(zdarzeń: 302)"));
    dialog.somePages->setChecked(true);
    // With some pages chosen, the count shown is one page's worth of lines.
    EXPECT_EQ(dialog.pagesLabel->text(), QStringLiteral("(zdarzeń: %1)").arg(lines));

    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const QString pdfPath = QString::fromStdString((t.root / "zdarzenia.pdf").string());
    pdf.setOutputFileName(pdfPath);
    dialog.allPages->setChecked(true);
    ASSERT_TRUE(dialog.printTo(pdf));
    ASSERT_TRUE(QFile::exists(pdfPath));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // Checking the PDF text needs pdftotext; when it is missing or fails, only the file's
    // existence is checked.
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("Strona: 1")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Strona: %1").arg(pages)));
        EXPECT_FALSE(printed.contains(QStringLiteral("Strona: %1").arg(pages + 1)));
        EXPECT_TRUE(printed.contains(QStringLiteral("- KONIEC WYDRUKU -")));
        EXPECT_TRUE(printed.contains(QStringLiteral("System alarmowy:")));
        EXPECT_TRUE(printed.contains(QStringLiteral("TarnV4")));
        EXPECT_TRUE(printed.contains(QStringLiteral("NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ")));
    }

    dialog.selection->setChecked(true);
    const QString txt = QString::fromStdString((t.root / "wydruk.txt").string());
    ASSERT_TRUE(dialog.writeTextFile(txt));
    QFile file(txt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList printedLines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(printedLines[0], QStringLiteral("Wydruk zdarzeń obiektu: OBIEKT  (TarnV4)"));
    EXPECT_TRUE(printedLines[6].startsWith(QStringLiteral("   5 ")));
    EXPECT_TRUE(printedLines[11].startsWith(QStringLiteral("  10 ")));
    EXPECT_EQ(printedLines[12], QStringLiteral("- KONIEC WYDRUKU -"));
}

// The view asks the model only for the rows it shows, so a history of a million events opens and scrolls to
// its oldest entry without a row object per event.
TEST_F(EventWindows, aMillionEventsOpenAndScrollToTheEnd) {
    // A million events put the middle mark in before i = 500000, so there are 1,000,002 rows.
    writeHistory(1'000'000);
    TFormEV window(t.ws, nullptr, false);
    window.resize(800, 600);
    window.show();
    ASSERT_EQ(window.model().rowCount(), 1'000'002);
    window.table().scrollToBottom();
    QApplication::processEvents();
    // Processing events after the scroll lets the view fetch only the rows near the end.
    EXPECT_TRUE(window.model().isMark(1'000'001));
    // Row 1,000,000 is i = 0, day 1 of month 3, with the day padded to two characters.
    EXPECT_EQ(window.model().data(window.model().index(1'000'000, 1), Qt::DisplayRole).toString(),
              QStringLiteral(" 1/03"));

    // "Wybierz" opens the filter dialog without a loop of its own; "&Wszystkie" closes it with its own
    // result, and the list shows everything again.
    auto* filterButton = window.findChild<QPushButton*>(QStringLiteral("filterButton"));
    ASSERT_NE(filterButton, nullptr);
    // The dialog is shown without a modal loop, so the click returns and the test can still find
    // it and press its buttons.
    QTest::mouseClick(filterButton, Qt::LeftButton);
    auto* dialog = window.findChild<TFormEventSort*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->allButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window.model().rowCount(), 1'000'002);
}

// Renders the list as the installer sees it, for review.
TEST_F(EventWindows, screenshotOfAFewHundredEvents) {
    writeHistory(400);
    TFormEV window(t.ws, settings.get(), true);
    window.resize(1366, 768);
    window.show();
    window.table().selectRow(2);
    QApplication::processEvents();
    // The image goes to PANLINK_SCREENSHOT_DIR when it is set, and to the system temporary
    // directory otherwise.
    const QString out = qEnvironmentVariable("PANLINK_SCREENSHOT_DIR", QDir::tempPath()) + "/event_list.png";
    EXPECT_TRUE(window.grab().save(out));
}

}  // namespace
}  // namespace panlink
