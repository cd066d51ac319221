// The Tarn editor driven as an engineer drives it: each control stores its bytes at once and highlights
// against the panel's copy; the rules by kind, the trigger panel and the passwords hold.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/protected_bytes.h"
#include "editors/info_notes.h"
#include "editors/ui/bound_grid.h"
#include "tests/qt/editors/editor_fixture.h"

namespace panlink {
namespace {

using testing::EditorFixture;

// The three ways a case drives a cell. Type goes through testing::typeIntoCell, so the cell's own
// editor and mask apply. Toggle presses Space on the current cell. Pick calls BoundGrid::choose
// with the number held in the case's text.
enum class Action { Type, Toggle, Pick };

// One cell of one grid, the action the engineer takes on it, and where its byte lands. The page
// and sub-page are the tab texts that showPage takes, and the grid is an object name.
struct GridCase {
    const char* page;
    const char* subPage;
    const char* grid;
    int row;
    int column;
    Action action;
    // For Pick this holds a decimal number that is parsed with toInt, so "11" picks 11.
    const char* text;  // typed text, or the pick-list index
    // A keypad number starting at 1, because keypadByte subtracts one before indexing the keypad
    // memories; 0 reads the work image at the offset instead.
    int keypad;        // 0: the image, else the keypad memory
    std::size_t offset;
    // Only the bits in the mask are compared, so the other bits of a shared byte may hold
    // anything. The expected value must lie inside the mask, or the case can never pass.
    uint8_t mask;
    uint8_t expected;
};

// One representative cell of each grid of each page: what the engineer does and the byte it must leave.
const GridCase kGridCases[] = {
    {"Opcje", "", "parametryGlobalne", 0, 0, Action::Type, "45", 0, 18, 0xFF, 0x45},
    {"Opcje", "", "parametryGlobalne", 3, 0, Action::Type, "7", 0, 222, 0xFF, 0x07},
    {"Opcje", "", "liczniki", 1, 0, Action::Type, "300", 0, 753, 0xFF, 255},  // clamped to 255
    {"Opcje", "", "liczniki", 0, 2, Action::Type, "9", 0, 23, 0x07, 7},       // clamped to 7
    {"Opcje", "", "timery", 0, 0, Action::Type, "12:30", 0, 56, 0xFF, 0x12},
    {"Opcje", "", "timery", 1, 1, Action::Type, "06:15", 0, 230, 0xFF, 0x06},
    {"Opcje", "", "timery", 1, 2, Action::Pick, "7", 0, 240, 0x0F, 0x07},
    {"Opcje", "", "timery", 0, 3, Action::Toggle, "", 0, 14, 0x08, 0x08},
    {"Wejścia", "", "wejscia", 2, 1, Action::Toggle, "", 0, 26, 0x04, 0x04},
    {"Wejścia", "", "wejscia", 0, 4, Action::Type, "10", 0, 96, 0xFF, 1},
    {"Wejścia", "", "wejscia", 0, 5, Action::Type, "9", 0, 112, 0xFF, 5},  // clamped to 5
    {"Wejścia", "", "wejscia", 1, 6, Action::Pick, "11", 0, 129, 0xFF, 0x11},
    {"Wejścia", "", "wejscia", 0, 7, Action::Type, "45", 0, 176, 0xFF, 0x45},
    {"Wejścia", "", "wejscia", 0, 8, Action::Type, "300", 0, 144, 0xFF, 255},
    {"Wejścia", "", "wejscia", 15, 17, Action::Toggle, "", 0, 207, 0x01, 0x01},
    {"Strefy", "", "strefyWejscia", 1, 1, Action::Toggle, "", 0, 40, 0x01, 0x01},
    {"Strefy", "", "strefyWejscia", 14, 16, Action::Toggle, "", 0, 751, 0x80, 0x80},
    {"Strefy", "", "opcjeStrefy", 3, 1, Action::Toggle, "", 0, 50, 0x08, 0x08},
    {"Strefy", "", "opcjeStrefy", 15, 3, Action::Toggle, "", 0, 55, 0x80, 0x80},
    {"Wyjścia", "", "wyjscia", 0, 0, Action::Pick, "1", 0, 60, 0xFF, 0x01},
    {"Wyjścia", "", "wyjscia", 0, 1, Action::Type, "30", 0, 63, 0xFF, 0x30},
    {"Wyjścia", "", "wyjscia", 0, 2, Action::Toggle, "", 0, 64, 0x80, 0x80},
    {"Wyjścia", "", "wyjscia", 2, 0, Action::Pick, "30", 0, 70, 0xFF, 0x30},
    {"Monitoring", "Stacje i opcje", "identyfikatory", 0, 0, Action::Type, "1234", 0, 272, 0xFF, 0x21},
    {"Monitoring", "Kody  - wejścia", "kodyWejsc", 0, 0, Action::Type, "31", 0, 320, 0xFF, 0x13},
    {"Monitoring", "Kody  - wejścia", "kodyWejsc", 1, 16, Action::Toggle, "", 0, 90, 0x02, 0x02},
    {"Monitoring", "Kody  - wejścia", "kodyWejsc", 8, 15, Action::Type, "4", 0, 815, 0xFF, 0x40},
    {"Monitoring", "Kody - strefy", "kodyStref", 0, 3, Action::Type, "5", 0, 448, 0xFF, 0x50},
    {"Monitoring", "Kody - strefy", "kodyStref", 17, 9, Action::Type, "12", 0, 303, 0xFF, 0x21},
    {"Monitoring", "Kody - system", "kodySystemu", 0, 0, Action::Type, "12", 0, 304, 0xFF, 0x21},
    {"Monitoring", "Kody - system", "kodySystemuDalsze", 9, 0, Action::Type, "9", 0, 765, 0xFF, 0x90},
    {"Powiadamianie", "", "numeryTelefonow", 0, 0, Action::Toggle, "", 0, 576, 0x80, 0x80},
    {"Powiadamianie", "", "numeryTelefonow", 1, 5, Action::Type, "2", 0, 577, 0x0F, 0x04},
    {"Powiadamianie", "", "numeryTelefonow", 2, 4, Action::Type, "12", 0, 528, 0xFF, 0x21},
    {"Manipulatory LCD", "Nazwy i komunikaty", "nazwyWejsc", 0, 0, Action::Type, "Kuchnia", 1, 1174, 0xFF,
     'K'},
    {"Manipulatory LCD", "Nazwy i komunikaty", "komunikaty", 16, 0, Action::Type, "Dane?", 1, 164, 0xFF, 'D'},
    {"Manipulatory LCD", "Nazwy Użytkowników", "uzytkownicy4", 0, 0, Action::Type, "Szef", 1, 262 + 3 * 208,
     0xFF, 'S'},
};

// One editor serves every case, so the stores of earlier cases stay in the image. Each case checks
// only its own masked bits and needs a cell that no earlier case has changed, because the cell
// must start unhighlighted.
TEST(TarnEditor, eachGridStoresItsBytesAtOnceAndHighlightsTheCell) {
    EditorFixture editor;
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(std::string(c.page) + " / " + c.subPage + " / " + c.grid + " " + std::to_string(c.row) +
                     "," + std::to_string(c.column));
        ASSERT_TRUE(editor.form->showPage(QString::fromUtf8(c.page), QString::fromUtf8(c.subPage)));
        auto* grid = editor.child<BoundGrid>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        // showPage must have brought the grid on screen, or the key clicks below would reach a
        // hidden widget.
        ASSERT_TRUE(grid->isVisible());
        EXPECT_FALSE(testing::highlighted(grid, c.row, c.column));
        switch (c.action) {
            case Action::Type:
                // Key by key through the cell's own editor and mask, as the engineer types.
                EXPECT_TRUE(testing::typeIntoCell(grid, c.row, c.column, QString::fromUtf8(c.text)));
                break;
            // Space acts on the current cell, so setting the cell first chooses which flag flips.
            case Action::Toggle:
                grid->setCurrentCell(c.row, c.column);
                QTest::keyClick(grid, Qt::Key_Space);
                break;
            case Action::Pick:
                grid->choose(c.row, c.column, QString::fromLatin1(c.text).toInt());
                break;
        }
        // For example, the "uzytkownicy4" case reads keypad memory 0 at 262 + 3 * 208, not the
        // work image.
        const uint8_t stored = c.keypad == 0 ? editor.byte(c.offset) : editor.keypadByte(c.keypad, c.offset);
        // For example, liczniki (0,2) is typed "9" with mask 0x07. The cell clamps it to 7, so the
        // three low bits hold 7 whatever the upper five bits are.
        EXPECT_EQ(stored & c.mask, c.expected);
        EXPECT_TRUE(testing::highlighted(grid, c.row, c.column));
    }
}

// What a bound grid cell shows for its field, as the page fills it.
QString shownText(BoundGrid& grid, FieldBinding& binding, int row, int column) {
    // Rebuilds the text that the page fill puts in a cell, from the same binding. The tests
    // compare grid items against it rather than against fixed strings.
    const GridCell* cell = grid.cellAt(row, column);
    QString text = binding.text(cell->field);
    // The suffix follows only a nonempty value, so a field that shows nothing stays blank. For
    // example, text "45" with suffix "sek." gives "45 sek.".
    if (!cell->suffix.isEmpty() && !text.isEmpty())
        text += QLatin1Char(' ') + cell->suffix;
    return text;
}

// A read block is stored through storeReadBlock and refreshed through the range that it returns,
// as a read from the panel does block by block.
TEST(TarnEditor, aReceivedBlockRefreshesOnlyTheCellsOverItsBytes) {
    EditorFixture editor;
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wejścia")));
    auto* grid = editor.child<BoundGrid>(QStringLiteral("wejscia"));
    ASSERT_NE(grid, nullptr);
    Workspace& ws = editor.t.ws;
    // Cell (0,7) sits over byte 176, outside the 96..111 block. What it shows now is the reference
    // that proves the partial refresh left it alone.
    const QString beforeOutside = grid->item(0, 7)->text();

    // A byte outside the block changes without a refresh: the cell over it keeps what it showed, which
    // tells whether the refresh reached it.
    ws.workImage.at(176) ^= 0x11;
    // The block starts as a copy of the current bytes 96..111, so only the two bytes set below
    // differ from the image.
    std::array<uint8_t, 16> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = ws.workImage.at(96 + i);
    // Byte 96 is under cell (0,4) and byte 101 under another cell of the block. Both get values
    // the cells did not show before.
    block[0] = 3;
    block[5] = 4;
    // The refresh below uses only the range that this returns. Asserting that it is nonempty keeps
    // the later checks from passing on an empty refresh.
    const ImageRange changed = storeReadBlock(ws, 96, block);
    ASSERT_FALSE(changed.empty());
    editor.form->refreshImageRange(static_cast<int>(changed.first), static_cast<int>(changed.count));

    // XOR with 0x11 has already changed byte 176, so if the refresh had reached this cell its text
    // would now differ.
    EXPECT_EQ(grid->item(0, 7)->text(), beforeOutside) << "a cell outside the block was refilled";
    // Every cell over the block shows the received value, without a change highlight (the panel's copy
    // holds the same bytes).
    int cellsOverBlock = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const GridCell* cell = grid->cellAt(row, column);
            // Cells without a binding are skipped, and so are cells whose field does not overlap
            // the changed range.
            if (cell == nullptr || !editor.form->binding().touches(cell->field, changed))
                continue;
            ++cellsOverBlock;
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_EQ(grid->item(row, column)->text(), shownText(*grid, editor.form->binding(), row, column));
            EXPECT_FALSE(testing::highlighted(grid, row, column));
        }
    }
    // At least two cells must lie over the block, so the loop cannot pass while checking nothing.
    EXPECT_GT(cellsOverBlock, 1);
    EXPECT_EQ(grid->item(0, 4)->text(), shownText(*grid, editor.form->binding(), 0, 4));

    // A full refresh (the end of a read) brings the rest of the page in line.
    editor.form->refreshView(static_cast<int>(View::Editor));
    // refreshView refills the whole page, so cell (0,7) now matches its byte. The next check
    // proves that the XOR did change what it shows.
    EXPECT_EQ(grid->item(0, 7)->text(), shownText(*grid, editor.form->binding(), 0, 7));
    EXPECT_NE(grid->item(0, 7)->text(), beforeOutside);
}

// Option bits are stored from check boxes, radio groups and spin boxes, each on its own click or
// value change.
TEST(TarnEditor, checkBoxesRadioGroupsAndSpinBoxesStoreTheirBits) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Opcje"));
    auto* group5 = editor.child<QCheckBox>(QStringLiteral("opcje5.1"));
    ASSERT_NE(group5, nullptr);
    group5->click();
    // The click may check or uncheck the box, so the expected bit follows its state after the
    // click rather than a fixed value.
    EXPECT_EQ(editor.byte(816) & 0x02, group5->isChecked() ? 0x02 : 0x00);
    EXPECT_EQ(group5->palette().color(QPalette::Button), changedColour());

    // "Format UA" sets 2.1 and 3.1 and clears 3.0.
    auto* out56 = editor.child<QGroupBox>(QStringLiteral("transmisjaOut56"));
    // The test expects exactly four buttons, in the order of the group's choices; index 2 is the
    // "Format UA" choice.
    auto buttons = out56->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 4);
    buttons[2]->click();
    EXPECT_EQ(editor.byte(12) & 0x02, 0x02);
    // The mask 0x03 tests two bits of byte 13 at once: 0x02 means bit 1 set and bit 0 clear.
    EXPECT_EQ(editor.byte(13) & 0x03, 0x02);
    EXPECT_TRUE(buttons[2]->isChecked());

    auto* correction = editor.child<QSpinBox>(QStringLiteral("korektaZegara"));
    // setValue alone must store the value, with no key or focus event. The test fixes -12 as byte
    // 0x92.
    correction->setValue(-12);
    EXPECT_EQ(editor.byte(15), 0x92);

    editor.form->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Opcje"));
    auto* state = editor.child<QGroupBox>(QStringLiteral("komunikatStanuStrefy"));
    // The fourth state-message choice leaves 3 in the two low bits of keypad 1's byte 216. With
    // that choice the input-display button is enabled.
    state->findChildren<QRadioButton*>()[3]->click();
    EXPECT_EQ(editor.keypadByte(1, 216) & 0x03, 3);
    EXPECT_TRUE(editor.child<QPushButton>(QStringLiteral("wyswietlanieWejsc"))->isEnabled());
}

// Kind 4 disables or hides the controls of later kinds, and switchTo(6) must turn them back on in
// the same window.
TEST(TarnEditor, kindFourLacksTheLaterOptionsAndTheEditorFollowsAChangeOfKind) {
    EditorFixture editor(4);
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Stacje i opcje"));
    auto* sub = editor.child<QTabWidget>(QStringLiteral("monitoringSubPages"));
    // Tab index 4 of the monitoring sub-pages is the one that kind 4 hides.
    EXPECT_FALSE(sub->isTabVisible(4));  // "Telim"
    EXPECT_FALSE(editor.child<QGroupBox>(QStringLiteral("monitorowanieRadiowe"))->isEnabled());
    EXPECT_FALSE(editor.child<QGroupBox>(QStringLiteral("telimPrefix"))->isEnabled());
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody - system"));
    EXPECT_FALSE(editor.child<QLineEdit>(QStringLiteral("okres_tlm"))->isEnabled());
    editor.form->showPage(QStringLiteral("Wejścia"));
    auto* inputs = editor.child<BoundGrid>(QStringLiteral("wejscia"));
    // The pick list of input column 6 has 20 entries on kind 4 and 21 on kind 6.
    EXPECT_EQ(inputs->pickItems(0, 6).size(), 20);
    editor.form->showPage(QStringLiteral("Opcje"));
    // Bits 7 down to 1 of group 5 are checked one by one; the name carries the bit number after
    // the dot.
    for (int bit = 7; bit >= 1; --bit)
        EXPECT_FALSE(editor.child<QCheckBox>(QStringLiteral("opcje5.%1").arg(bit))->isEnabled()) << bit;
    // "Monitorowanie radiowe" shows once, on the monitoring page.
    int radioBoxes = 0;
    // Every check box of the editor is counted by its caption, so a second copy of the option on
    // another page would fail the test.
    for (auto* box : editor.form->findChildren<QCheckBox*>())
        radioBoxes += box->text() == QStringLiteral("Monitorowanie radiowe") ? 1 : 0;
    EXPECT_EQ(radioBoxes, 1);
    EXPECT_TRUE(editor.child<QCheckBox>(QStringLiteral("ee_swtch4.7"))->isEnabled());

    // The same window turns to kind 6 and stays on its page.
    editor.switchTo(6);
    // The refresh after the change of kind keeps the current page rather than going back to the
    // first one.
    EXPECT_EQ(editor.form->pages()->currentWidget()->objectName(), QStringLiteral("pageOpcje"));
    for (int bit = 7; bit >= 1; --bit)
        EXPECT_TRUE(editor.child<QCheckBox>(QStringLiteral("opcje5.%1").arg(bit))->isEnabled()) << bit;
    EXPECT_TRUE(sub->isTabVisible(4));
    EXPECT_EQ(inputs->pickItems(0, 6).size(), 21);
}

// Function 12 clears the input triggers but keeps the partition triggers. The "Wszystko" choice
// clears both.
TEST(TarnEditor, outputFunctionTwelveClearsTheInputSetAndLeavesPartitions) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Wyjścia"));
    auto* outputs = editor.child<BoundGrid>(QStringLiteral("wyjscia"));
    outputs->setCurrentCell(0, 0);
    outputs->choose(0, 0, 1);  // "Alarm włamaniowy": every trigger
    editor.child<QRadioButton>(QStringLiteral("wyzwalanie2"))->click();
    auto* cells = editor.child<BoundGrid>(QStringLiteral("wyzwalanieKomorki"));
    // The trigger cells are four per row, so input = row * 4 + column + 1: (0,2) is input 3 and
    // (3,3) is input 16. They land in bit 2 of byte 61 and bit 7 of byte 62.
    cells->toggleCell(0, 2);  // input 3
    cells->toggleCell(3, 3);  // input 16
    EXPECT_EQ(editor.byte(61), 0x04);
    EXPECT_EQ(editor.byte(62), 0x80);
    EXPECT_EQ(cells->item(0, 2)->background().color(), QColor(255, 157, 15));
    // The output row's trigger column sums up the chosen inputs and starts with "Wejścia:".
    EXPECT_EQ(outputs->item(0, 6)->text().left(8), QStringLiteral("Wejścia:"));

    outputs->choose(0, 0, 12);  // "Przełącznik MONO"
    // Picked function numbers are stored digit for digit, as in the table's Pick cases: 12 becomes
    // 0x12.
    EXPECT_EQ(editor.byte(60), 0x12);
    EXPECT_EQ(editor.byte(61), 0x00);
    EXPECT_EQ(editor.byte(62), 0x00);
    // The change of function moves the mode to "Strefy" and disables the inputs mode.
    EXPECT_TRUE(editor.child<QRadioButton>(QStringLiteral("wyzwalanie1"))->isChecked());
    EXPECT_FALSE(editor.child<QRadioButton>(QStringLiteral("wyzwalanie2"))->isEnabled());
    cells->toggleCell(0, 1);  // partition B
    EXPECT_EQ(editor.byte(64) & 0x0F, 0x02);
    // In partition mode only the first row of trigger cells acts, so a toggle on row 1 leaves the
    // input bytes at zero.
    cells->toggleCell(1, 1);  // the other rows are inactive in partition mode
    EXPECT_EQ(editor.byte(61), 0x00);

    // "Wszystko" clears the partitions too.
    editor.child<QRadioButton>(QStringLiteral("wyzwalanie0"))->click();
    EXPECT_EQ(editor.byte(64) & 0x0F, 0x00);
}

// A password reaches the image only when its last character is typed, and only users with the
// right may see or change it.
TEST(TarnEditor, passwordsAreStoredOnlyWhenCompleteAndRevealedOnlyByRight) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Opcje"));
    // Bytes 8..10 are copied first, so the checks after five digits prove that an incomplete
    // password stores nothing.
    const uint8_t before[] = {editor.byte(8), editor.byte(9), editor.byte(10)};
    auto* service = editor.child<QLineEdit>(QStringLiteral("haslo_serw"));
    service->clear();
    QTest::keyClicks(service, QStringLiteral("12345"));
    EXPECT_EQ(editor.byte(8), before[0]);
    EXPECT_EQ(editor.byte(9), before[1]);
    EXPECT_EQ(editor.byte(10), before[2]);
    QTest::keyClick(service, Qt::Key_6);
    // The sixth digit stores all three bytes at once, two digits per byte: "123456" becomes 0x12,
    // 0x34, 0x56.
    EXPECT_EQ(editor.byte(8), 0x12);
    EXPECT_EQ(editor.byte(9), 0x34);
    EXPECT_EQ(editor.byte(10), 0x56);
    EXPECT_EQ(service->echoMode(), QLineEdit::Password);

    auto* panel = editor.child<QLineEdit>(QStringLiteral("has_cent"));
    panel->selectAll();
    QTest::keyClicks(panel, QStringLiteral("a1b2c"));
    // The field turns typed letters into upper case as they are typed.
    EXPECT_EQ(panel->text(), QStringLiteral("A1B2C"));
    QTest::keyClicks(panel, QStringLiteral("3"));
    // The panel password pairs its characters the other way round: "A1" becomes 0x1A, with the
    // first character in the low nibble.
    EXPECT_EQ(editor.byte(216), 0x1A);
    EXPECT_EQ(editor.byte(217), 0x2B);
    EXPECT_EQ(editor.byte(218), 0x3C);

    // Without the communication-password right the fields are closed and keep the stored text out.
    editor.t.ws.userRights = 0;
    editor.t.ws.currentUser = 2;
    editor.form->refillAll();
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(editor.child<QWidget>(QStringLiteral("has_cent_eye"))->isEnabled());
    EXPECT_FALSE(editor.child<QWidget>(QStringLiteral("haslo_serw_eye"))->isEnabled());
    // Without the right the service field shows six asterisks instead of the stored digits.
    EXPECT_EQ(service->text(), QStringLiteral("******"));
}

// Any station choice other than both makes the reporting cells of the partition codes inactive, so
// Space changes nothing.
TEST(TarnEditor, stationUseOtherThanBothGreysTheReportingCells) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Stacje i opcje"));
    editor.child<QGroupBox>(QStringLiteral("stacje"))
        ->findChildren<QRadioButton*>()[0]
        ->click();  // "Tylko Stacja 1"
    // The first station choice leaves 1 in the two low bits of byte 227.
    EXPECT_EQ(editor.byte(227) & 0x03, 1);
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody - strefy"));
    auto* codes = editor.child<BoundGrid>(QStringLiteral("kodyStref"));
    // Byte 496 is read before the key press, so the check holds whatever its starting value.
    const uint8_t reported = editor.byte(496);
    codes->setCurrentCell(0, 1);
    QTest::keyClick(codes, Qt::Key_Space);
    EXPECT_EQ(editor.byte(496), reported);
}

// Rows 7 and 8 of column 16 show one bit, so toggling row 7 flips both. was is the state read from
// row 8 before the toggle.
TEST(TarnEditor, lineBlockRowsShareOneReportingBit) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody  - wejścia"));
    auto* codes = editor.child<BoundGrid>(QStringLiteral("kodyWejsc"));
    const bool was = !codes->item(8, 16)->text().isEmpty();
    codes->toggleCell(7, 16);
    EXPECT_EQ(!codes->item(8, 16)->text().isEmpty(), !was);
    EXPECT_EQ(!codes->item(7, 16)->text().isEmpty(), !was);
}

// Every input of row 3 is selected first, toggling only the empty cells so that none is cleared.
// Each cell then shows its position in two characters.
TEST(TarnEditor, ledRowShowsThePositionOfEachDisplayedInput) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Strefy"));
    auto* sets = editor.child<BoundGrid>(QStringLiteral("strefyWejscia"));
    for (int input = 1; input <= 16; ++input) {
        if (sets->item(3, input)->text().isEmpty())
            sets->toggleCell(3, input);
    }
    // Inputs 5 and 12 show their numbers right-aligned, but input 13 shows " ?" although it is
    // selected.
    EXPECT_EQ(sets->item(3, 5)->text(), QStringLiteral(" 5"));
    EXPECT_EQ(sets->item(3, 12)->text(), QStringLiteral("12"));
    EXPECT_EQ(sets->item(3, 13)->text(), QStringLiteral(" ?"));
}

// Alt+Down on a focused cell opens a list named "pickList" inside the grid, and Return on it
// stores the chosen row.
TEST(TarnEditor, pickListOpensOnTheKeysAndStoresTheChosenValue) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Wejścia"));
    auto* inputs = editor.child<BoundGrid>(QStringLiteral("wejscia"));
    inputs->setFocus();
    inputs->setCurrentCell(4, 5);
    QTest::keyClick(inputs, Qt::Key_Down, Qt::AltModifier);
    auto* list = inputs->findChild<QListWidget*>(QStringLiteral("pickList"));
    ASSERT_NE(list, nullptr);
    // Column 5 offers six choices.
    EXPECT_EQ(list->count(), 6);
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_Return);
    // Column 5 keeps one byte per input row from 112 on, so row 4 is byte 116. The stored value is
    // the list row, 3, and the cell shows it with its caption.
    EXPECT_EQ(editor.byte(116), 3);
    EXPECT_EQ(inputs->item(4, 5)->text(), QStringLiteral("3: EOL"));
}

}  // namespace
}  // namespace panlink

namespace panlink {
namespace {

using testing::EditorFixture;

// Sends a focus-out straight to the field without moving the focus. The note checks below read the
// record only after this call.
void leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
}

// A file taken over from DOS keeps its notes as ten lines of at most 50 characters; they are shown, cut while
// typing and stored back line by line. Any other file keeps one text of at most 500 characters.
TEST(TarnEditor, notesOfADosFileAreTenLinesOfFiftyCharacters) {
    EditorFixture editor;
    editor.t.ws.currentFileName = "STARE.sad";
    // The record keeps code-page bytes, and the field shows them converted, as the expected
    // "Długa" shows.
    writeNoteLines(editor.t.ws.dataFileRecord, {"Sklep Kowalski", "ul. D\xB3uga 5"});
    editor.form->refreshView(static_cast<int>(View::Editor));
    editor.form->showPage(QStringLiteral("Informacje"));
    auto* notes = editor.child<QPlainTextEdit>(QStringLiteral("informacje"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Sklep Kowalski\nul. Długa 5"));

    // Twelve lines of 60 letters, a to l, go past both limits at once.
    QStringList typed;
    for (int i = 0; i < 12; ++i)
        typed << QString(60, QLatin1Char('a' + i));
    notes->setPlainText(typed.join('\n'));
    const QStringList shown = notes->toPlainText().split('\n');
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown[9], QString(50, QLatin1Char('j')));
    leave(notes);
    const std::vector<std::string> lines = readNoteLines(editor.t.ws.dataFileRecord);
    EXPECT_EQ(lines[0], std::string(50, 'a'));
    EXPECT_EQ(lines[9], std::string(50, 'j'));

    // A file name ending in .CT6 switches the same field to the single 500-character text after
    // the refresh.
    editor.t.ws.currentFileName = "sklep.CT6";
    editor.form->refreshView(static_cast<int>(View::Editor));
    notes->setPlainText(QString(520, QLatin1Char('x')));
    EXPECT_EQ(notes->toPlainText().size(), 500);
    leave(notes);
    const auto block =
        editor.t.ws.dataFileRecord.span(record_layout::kInfoText, record_layout::kInfoTextSize);
    EXPECT_EQ(block[500], 'x');
    EXPECT_EQ(block[501], 0);
}

// Pager messages are typed as letters (at most 80) or, with "Tekst" off, as digits (at most 60); the editor
// starts in the form the cell shows.
TEST(TarnEditor, pagerMessagesAreTypedWithinThePagersLength) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Powiadamianie"));
    auto* grid = editor.child<BoundGrid>(QStringLiteral("komunikatyPagerow"));
    auto* letters = editor.child<QCheckBox>(QStringLiteral("tekst"));
    for (const bool asLetters : {true, false}) {
        letters->setChecked(asLetters);
        grid->setCurrentCell(0, 0);
        // Opens the cell's editor directly, bypassing the keys, so the editor's maximum length is
        // set from the "tekst" box.
        grid->edit(grid->model()->index(0, 0));
        auto* field = grid->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->maxLength(), asLetters ? 80 : 60);
        EXPECT_EQ(field->text(), grid->item(0, 0)->text());
        // Escape cancels the edit. Posted deletions are then carried out, so the next findChild
        // cannot return the editor of the previous round.
        QTest::keyClick(field, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Data of another family closes the Tarn editor instead of being shown by the Tarn map.
TEST(TarnEditor, closesWhenTheDataBecomesAnotherFamilys) {
    EditorFixture editor;
    ASSERT_TRUE(editor.t.ws.isWindowOpen(Window::Editor));
    // A new item of another family makes the refresh close the editor.
    editor.switchTo(102);  // Mira 6
    // The window is hidden, and the workspace also records it as closed.
    EXPECT_FALSE(editor.form->isVisible());
    EXPECT_FALSE(editor.t.ws.isWindowOpen(Window::Editor));
}

}  // namespace
}  // namespace panlink
