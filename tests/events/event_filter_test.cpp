/*
 * Tests the event filter, the event log it drives, and the printout of that log. Helpers build
 * four-byte Tarn records, and keptBy runs filterEvents for TarnV4 and returns the indices of the
 * kept records. Filter lists are given newest first, and the default mark record is kept in every
 * filtered case here. Later tests write an encoded event file and load it into an EventLog, then
 * filter or print it to check captions, page arithmetic and the text layout.
 */
#include "events/event_filter.h"

#include <gtest/gtest.h>

#include "events/event_printout.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

// A Tarn record of the given day and month at 12:00; the code picks the line (group 5 system events).
StoredEvent on(int day, int month, uint8_t code = 20) {
    // 12:00 is minute 720 = 0x2D0. The month goes in the high nibble of the first byte with the
    // top bits of the minute, so month 3 gives 0x32 then 0xD0. Days 1 to 31 fit in the low five
    // bits left free by 0xA0.
    const unsigned minute = 12 * 60;
    return {{static_cast<uint8_t>(month << 4 | minute >> 8), static_cast<uint8_t>(minute & 0xFF),
             static_cast<uint8_t>(0xA0 | day), code},
            0};
}
StoredEvent undated(uint8_t code = 20) {
    // The day is 5 and the minute of day is 16.
    return {{0x00, 0x10, 0xA5, code}, 0};  // month 0
}
const StoredEvent kMark{};

std::vector<uint32_t> keptBy(const std::vector<StoredEvent>& list, const EventFilter& filter) {
    // Any refusal fails the test before the kept indices are returned.
    const FilterResult r = filterEvents(list, kind::TarnV4, EventNames{}, filter);
    EXPECT_EQ(r.refusal, FilterRefusal::None);
    return r.kept;
}

TEST(EventFilter, dayMonthFields) {
    struct Case {
        const char* text;
        int date;
    } cases[] = {
        {"05-03", 3 * 32 + 5},  {" 5-03", 3 * 32 + 5}, {"5-03", 3 * 32 + 5}, {"31-12", 12 * 32 + 31},
        {"29-02", 2 * 32 + 29},  // the year 2000 had one
        {"30-02", 0},           {"00-03", 0},          {"05-13", 0},         {"  -  ", 0},
        {" 5/03", 3 * 32 + 5},  // an event line's date
        {"?\?/?\?", 0},
    };
    // A valid date packs as month * 32 + day, so 05-03 gives 101; anything refused gives 0. A
    // leading space, a missing zero or '/' as separator all give the same value.
    for (const auto& c : cases)
        EXPECT_EQ(filterDate(c.text), c.date) << c.text;
}

TEST(EventFilter, dateRangeIsScannedAsASequenceKeepingUndatedLinesInside) {
    // Newest first: April, March (with an undated line among it), February (and an undated line after).
    const std::vector<StoredEvent> list{on(2, 4), undated(), on(12, 3), on(10, 3), undated(), on(5, 3),
                                        on(4, 3), undated(), on(28, 2), kMark,     on(7, 3)};
    // By index, 10/03 at 3 opens the range, the undated 4 and 5/03 at 5 stay in, and 4/03 at 6
    // closes it, dropping the undated 7. Then 7/03 at 10 reopens the range. The undated 1 comes
    // before any opening and is dropped.
    EventFilter filter;
    filter.useDates = true;
    filter.from = "05-03";
    filter.to = "10-03";
    // 12/03 and 4/03 close the range; a later 7/03 opens it again; the mark stays wherever it is.
    EXPECT_EQ(keptBy(list, filter), (std::vector<uint32_t>{3, 4, 5, 9, 10}));

    // These are refused: a start after the end, a day that does not exist, and an empty end.
    for (const auto& [from, to] : {std::pair{"10-03", "05-03"}, {"31-02", "05-03"}, {"05-03", ""}}) {
        filter.from = from;
        filter.to = to;
        EXPECT_EQ(filterEvents(list, kind::TarnV4, {}, filter).refusal, FilterRefusal::BadDates)
            << from << to;
    }
}

TEST(EventFilter, classesAndTextModes) {
    // 0 trouble "Awaria linii telefonicznej", 5 information "Test komunikacji", 15 function, 20 restart.
    const std::vector<StoredEvent> list{on(1, 3, 0), on(1, 3, 5),  on(1, 3, 15),
                                        kMark,       on(1, 3, 20), on(9, 3, 0)};
    EventFilter filter;
    filter.classes = {};
    // Only the trouble class is on, and restart code 20 at index 4 falls in it too, so 0, 4, 5 and
    // the mark are kept.
    filter.classes[static_cast<std::size_t>(EventClass::Trouble)] = true;
    EXPECT_EQ(keptBy(list, filter), (std::vector<uint32_t>{0, 3, 4, 5}));

    filter.useText = true;
    struct Case {
        TextMode mode;
        const char* text;
        std::vector<uint32_t> kept;
    } cases[] = {
        {TextMode::Only, "awaria", {0, 3, 5}},             // case-insensitive
        {TextMode::Only, "PRZEJŚCIE", {3}},                // nothing matches; the mark stays
        {TextMode::Also, "tryb serwis", {0, 2, 3, 4, 5}},  // adds a function line whatever its class
        {TextMode::Except, "awaria", {3, 4}},              //
        {TextMode::Only, " 9/03", {3, 5}},                 // the date part is searched too
        {TextMode::Only, "   ", {0, 3, 4, 5}},             // a blank text sets no condition
    };
    // The class filter stays on, so Only narrows the trouble lines, Also adds matching lines of
    // any class, and Except removes matches.
    for (const auto& c : cases) {
        filter.mode = c.mode;
        filter.text = c.text;
        EXPECT_EQ(keptBy(list, filter), c.kept) << c.text;
    }

    // Polish letters match in either case: "Powrót linii", "Błąd pamięci RAM".
    const std::vector<StoredEvent> polish{on(1, 3, 1), on(1, 3, 19)};
    filter.mode = TextMode::Only;
    for (const char* text : {"powrót", "POWRÓT", "błąd pamięci", "BŁĄD PAMIĘCI"}) {
        filter.text = text;
        EXPECT_EQ(keptBy(polish, filter).size(), 1u) << text;
    }
}

TEST(EventFilter, descriptionAndCaption) {
    testing::TestWorkspace t;
    EventFilter filter;
    EXPECT_EQ(filterDescription(t.ws, filter), "");
    // The description joins the enabled class names, then the date range, then the text condition,
    // with "; " between the parts.
    filter.classes = {true, true, false, true, false, true};  // no arming, no functions
    filter.useDates = true;
    filter.from = "05-03";
    filter.to = "10-03";
    filter.useText = true;
    filter.mode = TextMode::Except;
    filter.text = "Test";
    EXPECT_EQ(filterDescription(t.ws, filter),
              "alarmy, diagnostyka (awarie/restarty), obchody wartowników, zdarzenia systemowe; "
              "w okresie: 05-03 ÷ 10-03; oprócz zawierających tekst: \"Test\"");
    filter.mode = TextMode::Only;
    filter.useDates = false;
    filter.classes = {true, true, true, true, true, true};
    // With every class on and no dates, only the text part remains.
    EXPECT_EQ(filterDescription(t.ws, filter), "tylko zawierające tekst: \"Test\"");

    // The log applies a filter over the file again, and bad dates leave the full list shown.
    const auto file = t.ws.dataFolder / "A.ET4";
    const std::vector<StoredEvent> oldestFirst{on(1, 3, 0), on(2, 3, 5)};
    // The encoded bytes are written to disk as they are, so the log loads them as an event file.
    const auto bytes = encodeEventFile(oldestFirst);
    ASSERT_TRUE(
        writeTextPrintout(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    EventLog log;
    log.load(t.ws, file);
    EXPECT_EQ(log.caption(), "Lista zdarzeń : wszystkie zdarzenia");
    ASSERT_EQ(log.applyFilter(t.ws, file, kind::TarnV4, {}, filter), FilterRefusal::None);
    EXPECT_EQ(log.size(), 1u);
    // Rows are indexed newest first, and sourceIndex maps a shown row back to its place in the
    // unfiltered list.
    EXPECT_EQ(log.sourceIndex(0), 0u);  // the newest, 2/03 "Test komunikacji"
    EXPECT_EQ(log.caption(), "Zdarzenia wybrane: tylko zawierające tekst: \"Test\"");
    filter.useDates = true;
    filter.from = "40-03";
    // 40-03 is no date, so the refusal leaves the log unfiltered with both entries.
    EXPECT_EQ(log.applyFilter(t.ws, file, kind::TarnV4, {}, filter), FilterRefusal::BadDates);
    EXPECT_FALSE(log.filtered());
    EXPECT_EQ(log.size(), 2u);
}

TEST(EventPrintout, pageArithmetic) {
    // The closing line counts as one more row. 100 + 1 rows need 2 pages of 60, 59 + 1 rows need
    // 1, 60 + 1 rows need 2, and 0 events still print one page.
    EXPECT_EQ(printPageCount(100, 60), 2u);
    EXPECT_EQ(printPageCount(59, 60), 1u);  // the closing line still fits
    EXPECT_EQ(printPageCount(60, 60), 2u);
    EXPECT_EQ(printPageCount(0, 60), 1u);
    EXPECT_EQ(eventsOnPages(1, 100, 60), 60u);
    // Two pages could hold 120 entries, but only 100 exist, so the count is capped.
    EXPECT_EQ(eventsOnPages(2, 100, 60), 100u);

    const PrintRange onePage{PrintRange::Kind::Pages, 1, 0, 0};
    EXPECT_EQ(printedRows(onePage, 100, 60).end, 60u);
    // The text file takes one entry more.
    EXPECT_EQ(textFileRows(onePage, 100, 60).end, 61u);
    // One entry more is wanted, but there are only 30 entries.
    EXPECT_EQ(textFileRows(onePage, 30, 60).end, 30u);
    const PrintRange selection{PrintRange::Kind::Selection, 1, 10, 14};
    EXPECT_EQ(printedRows(selection, 100, 60).first, 10u);
    // The inclusive selection 10 to 14 becomes the half-open rows 10 to 15.
    EXPECT_EQ(printedRows(selection, 100, 60).end, 15u);
}

TEST(EventPrintout, textFile) {
    testing::TestWorkspace t;
    const auto file = t.ws.dataFolder / "A.ET4";
    std::vector<StoredEvent> oldestFirst{kMark};
    // The 99 records after the mark cycle through days 1 to 28 and codes 0 to 44. The last one, i
    // = 98, gets day 98 % 28 + 1 = 15.
    for (int i = 0; i < 99; ++i)
        oldestFirst.push_back(on(1 + i % 28, 3, static_cast<uint8_t>(i % 45)));
    const auto bytes = encodeEventFile(oldestFirst);
    ASSERT_TRUE(
        writeTextPrintout(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    EventLog log;
    log.load(t.ws, file);

    const PrintoutHeading heading{"OBIEKT", "TarnV4", log.caption(), "16-12-2026 12:00"};
    const std::string text =
        textPrintout(t.ws, log, kind::TarnV4, {}, heading, {PrintRange::Kind::Pages, 1, 0, 0}, 60);
    std::vector<std::string> lines;
    // The text is split on CRLF and must end with one, or the last piece fails the assertion.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t eol = text.find("\r\n", at);
        ASSERT_NE(eol, std::string::npos);
        lines.push_back(text.substr(at, eol - at));
        at = eol + 2;
    }
    // There are 6 heading lines (title, caption, date, blank line, column header and rule), then
    // 61 entries for one 60-row page, then the end line.
    ASSERT_EQ(lines.size(), 6u + 61u + 1u);
    EXPECT_EQ(lines[0], "Wydruk zdarzeń obiektu: OBIEKT  (TarnV4)");
    EXPECT_EQ(lines[1], "Lista zdarzeń : wszystkie zdarzenia");
    EXPECT_EQ(lines[2], "Data wydruku: 16-12-2026 12:00");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(utf8Length(lines[4]), 117u);
    EXPECT_EQ(lines[4].rfind("  Nr Data   Godz.     Zdarzenie                      Szczegóły", 0), 0u);
    EXPECT_EQ(lines[5], std::string(117, '-'));
    // The newest entry: 99 is "Powrót zasilania manip." (code 98 % 45 = 8 → "Przeciążenie wyjścia OUT1").
    EXPECT_EQ(lines[6].rfind("   1 15/03 12:00  Przeciążenie wyjścia OUT1      - (S)", 0), 0u) << lines[6];
    EXPECT_EQ(utf8Length(lines[6]), 118u);
    EXPECT_EQ(lines[66].substr(0, 5), "  61 ");
    EXPECT_EQ(lines.back(), "- KONIEC WYDRUKU -");

    const std::string all = textPrintout(t.ws, log, kind::TarnV4, {}, heading, {}, 60);
    // An empty range prints every entry, including the mark as the oldest, number 100.
    EXPECT_NE(all.find(" 100              NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ "), std::string::npos);
}

}  // namespace
}  // namespace panlink
