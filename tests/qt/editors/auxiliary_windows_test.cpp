// The pager, keypad input-display and memory table windows, and the monitoring import, over a Tarn 6.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/data_file.h"
#include "core/data_file_open.h"
#include "editors/monitoring_import.h"
#include "editors/ui/lcd_inputs_window.h"
#include "editors/ui/memory_table_window.h"
#include "editors/ui/pager_window.h"
#include "tests/qt/cli/cli_process.h"
#include "tests/qt/editors/editor_fixture.h"

namespace panlink {
namespace {

using testing::EditorFixture;

// Offset in the work image of the first of the pager field's six parameter bytes.
constexpr std::size_t kPagerField = 244;

// Writes the bytes one after another from kPagerField; at() throws if the image is too short.
void storeParameters(EditorFixture& editor, std::initializer_list<uint8_t> bytes) {
    std::size_t at = kPagerField;
    for (uint8_t byte : bytes)
        editor.t.ws.workImage.at(at++) = byte;
}

// These six stored bytes match a listed service, so the window opens on it with the parameter
// field read-only. Choosing entry 0 unlocks the field and shows the same bytes as hex pairs joined
// by "-".
TEST(PagerWindow, storedParametersSelectTheirServiceAndLockTheField) {
    EditorFixture editor;
    storeParameters(editor, {0x2B, 0x2E, 0x0E, 0x14, 0x30, 0x3A});
    TFormPager pager(editor.form->binding());
    EXPECT_EQ(pager.types()->currentText(), QStringLiteral("TelePage   "));
    EXPECT_TRUE(pager.parameters()->isReadOnly());
    pager.types()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which is the signal the window reacts to, so it is
    // emitted by hand.
    emit pager.types()->activated(0);
    EXPECT_FALSE(pager.parameters()->isReadOnly());
    EXPECT_EQ(pager.parameters()->text(), QStringLiteral("2B-2E-0E-14-30-3A"));

    // Eleven digits store nothing; twelve store all six bytes.
    pager.parameters()->clear();
    // Eleven hex digits do not make six bytes, so accepting stores nothing and the first byte
    // keeps 0x2B.
    QTest::keyClicks(pager.parameters(), QStringLiteral("11223344556"));
    pager.accept();
    EXPECT_EQ(editor.byte(kPagerField), 0x2B);
    TFormPager again(editor.form->binding());
    // Choosing entry 1 and accepting stores that service's own parameters over all six bytes, from
    // 0x3B first to 0x7D last.
    again.types()->setCurrentIndex(1);
    emit again.types()->activated(1);
    again.accept();
    EXPECT_EQ(editor.byte(kPagerField), 0x3B);
    EXPECT_EQ(editor.byte(kPagerField + 5), 0x7D);
}

TEST(LcdInputsWindow, limitAboveTwelveShowsTwelveAndStaysStored) {
    EditorFixture editor;
    auto keypad = editor.t.ws.keypadMemories.keypad(0);
    // Setting the low two bits of byte 216 to 2 selects the limits view; byte 218 holds a limit of
    // 13.
    keypad[216] = static_cast<uint8_t>((keypad[216] & ~0x03) | 2);  // panel-style input display
    keypad[218] = 13;
    TFormLcdWe window(editor.form->binding(), 1, QStringLiteral("Wyświetlanie wejść"));
    ASSERT_NE(window.limits(), nullptr);
    // A stored limit above 12 is shown as 12, while the byte itself keeps 13, as checked below.
    EXPECT_EQ(window.limits()->item(0, 0)->text(), QStringLiteral("12"));
    // 14 is refused, so byte 219 still equals what the editor reads for that keypad. 7 is accepted
    // and stored.
    window.limits()->typeInto(1, 0, QStringLiteral("14"));
    EXPECT_EQ(keypad[219], editor.keypadByte(1, 219));
    window.limits()->typeInto(1, 0, QStringLiteral("7"));
    EXPECT_EQ(keypad[219], 7);
    EXPECT_EQ(keypad[218], 13);
    window.symbols()->typeInto(0, 0, QStringLiteral("#"));
    // Row 0 of the symbols grid is stored at byte 214 of the keypad memory.
    EXPECT_EQ(keypad[214], '#');
}

TEST(LcdInputsWindow, selectionViewTogglesThePartitionsInputSets) {
    EditorFixture editor;
    auto keypad = editor.t.ws.keypadMemories.keypad(1);
    // Clearing the low two bits of byte 216 gives the selection view instead of the limits. Bytes
    // 226 and 227 start at 0, so a single toggle shows up as a single bit.
    keypad[216] = static_cast<uint8_t>(keypad[216] & ~0x03);
    keypad[226] = 0;
    keypad[227] = 0;
    TFormLcdWe window(editor.form->binding(), 2, QStringLiteral("Wyświetlanie wejść"));
    window.show();
    ASSERT_NE(window.selection(), nullptr);
    // Row 9 is input 10 and column 2 is partition 3; toggling it sets bit 0x02 of byte 227 and
    // highlights the cell.
    window.selection()->toggleCell(9, 2);  // input 10 in partition 3
    EXPECT_EQ(keypad[227], 0x02);
    EXPECT_TRUE(testing::highlighted(window.selection(), 9, 2));
    window.symbols()->typeInto(5, 0, QStringLiteral("s"));
    // In this view, row 5 of the symbols grid is stored at byte 1531.
    EXPECT_EQ(keypad[1531], 's');
}

TEST(MemoryTable, anEditedByteIsStoredHighlightedAndShownAsText) {
    EditorFixture editor;
    TFormTbl table(editor.t.ws);
    MemoryTableModel* model = table.model();
    // Offset 17 is row 2's second byte column, so row 2 starts at 16, which gives 8 bytes per row
    // and 128 rows for 1024 bytes.
    EXPECT_EQ(model->rowCount(), 128);
    EXPECT_EQ(model->data(model->index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("czas_tlm"));
    editor.t.ws.panelImage.at(17) = 0x11;
    const QModelIndex byte = model->index(2, model->firstByteColumn() + 1);  // offset 17
    // With the panel image holding 0x11 at offset 17, the stored 0x05 is drawn in changedColour.
    ASSERT_TRUE(model->setData(byte, QStringLiteral("05"), Qt::EditRole));
    EXPECT_EQ(editor.byte(17), 0x05);
    EXPECT_EQ(model->data(byte, Qt::BackgroundRole).value<QColor>(), changedColour());
    ASSERT_TRUE(
        model->setData(model->index(2, model->firstByteColumn()), QStringLiteral("0D"), Qt::EditRole));
    // After offset 16 becomes 0x0D, the text column shows 0x0D as U+00A4 and 0x05 as U+00B7.
    const QString text = model->data(model->index(2, model->textColumn()), Qt::DisplayRole).toString();
    EXPECT_EQ(text.at(0), QChar(0xA4));
    EXPECT_EQ(text.at(1), QChar(0xB7));
    // rowText turns a printable byte into its letter, 0xB9 into "ą" and the control byte 0x01 into
    // "·".
    EXPECT_EQ(MemoryTableModel::rowText(std::array<uint8_t, 3>{'A', 0xB9, 0x01}), QStringLiteral("Aą·"));
}

// A byte is typed into the table key by key; each key is stored at once and any key but a hex digit
// types a blank.
TEST(MemoryTable, eachTypedKeyIsStoredAndANonHexKeyIsABlank) {
    EditorFixture editor;
    TFormTbl table(editor.t.ws);
    table.show();
    MemoryTableModel* model = table.model();
    auto* view = table.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    editor.t.ws.panelImage.at(17) = 0x11;
    const QModelIndex byte = model->index(2, model->firstByteColumn() + 1);  // offset 17
    view->setFocus();
    view->setCurrentIndex(byte);
    // F2 opens the cell's line editor, the widget that receives the keys.
    QTest::keyClick(view, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(view->indexWidget(byte));
    ASSERT_NE(cell, nullptr);
    // The first key already stores the byte: "0" alone gives 0x00, and "D" after it gives 0x0D.
    QTest::keyClick(cell, Qt::Key_0);
    EXPECT_EQ(editor.byte(17), 0x00);
    QTest::keyClick(cell, Qt::Key_D);
    EXPECT_EQ(editor.byte(17), 0x0D);
    EXPECT_EQ(cell->text(), QStringLiteral("0D"));
    EXPECT_EQ(model->data(model->index(2, model->textColumn()), Qt::DisplayRole).toString().at(1), QChar(0xA4));
    EXPECT_EQ(model->data(byte, Qt::BackgroundRole).value<QColor>(), changedColour());
    cell->selectAll();
    // With the text selected, "g" is not a hex digit and types a blank, then "5" follows. " 5"
    // stores 0x05, so the blank counts as zero.
    QTest::keyClicks(cell, QStringLiteral("g5"));
    EXPECT_EQ(cell->text(), QStringLiteral(" 5"));
    EXPECT_EQ(editor.byte(17), 0x05);
}

// Writes the current configuration of a fixture to a data file of the data folder.
std::filesystem::path saveAs(EditorFixture& editor, const std::string& name) {
    const SaveAsResult saved = saveDataFileAs(editor.t.ws, editor.t.ws.dataFolder / name);
    EXPECT_EQ(saved.status, WriteStatus::Ok);
    return saved.written;
}

// An import from a file of another family is refused with an error and leaves the image unchanged.
// From a Tarn file it copies the monitoring codes only, and declining the question changes
// nothing.
TEST(MonitoringImport, anotherFamilyIsRefusedAndTheSameFamilyCopiesTheCodes) {
    EditorFixture other;
    other.switchTo(98);  // a Mira
    const auto mira = saveAs(other, "mira");

    EditorFixture editor;
    editor.t.ws.workImage.at(320) = 0x42;
    const Image before = editor.t.ws.workImage;
    // The queued Yes answers the import's question, so the refusal that follows comes from the
    // family check and not from the user.
    editor.t.ui.answers = {Answer::Yes};
    editor.form->chooseFile = [&](const QString&, const QString&, const QString& filter) {
        // The dialog offers Tarn V6 data files; the test returns the Mira file anyway to reach the
        // family check.
        EXPECT_EQ(filter, QStringLiteral("Dane TarnV6 (*.ct? *.prd)"));
        return QString::fromStdString(mira.string());
    };
    editor.form->importMonitoringData();
    EXPECT_EQ(editor.t.ws.workImage, before);
    EXPECT_EQ(editor.t.ws.pendingError(),
              "Wersja danych różni się od aktualnej wersji centrali.\rNie odczytano danych.");

    EditorFixture source;
    source.t.ws.workImage.at(320) = 0x17;  // an input alarm code
    source.t.ws.workImage.at(784) = 0x23;  // a line block code
    source.t.ws.workImage.at(18) = 0x55;   // not monitoring: stays
    const auto tarn = saveAs(source, "zrodlo");
    editor.t.ui.answers = {Answer::Yes};
    editor.form->chooseFile = [&](const QString&, const QString&, const QString&) {
        return QString::fromStdString(tarn.string());
    };
    // The input-code grid is shown before the import, so the check below sees the grid refreshed
    // with the imported codes.
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody  - wejścia"));
    editor.form->importMonitoringData();
    EXPECT_EQ(editor.t.ws.pendingInfo(), "Wczytano dane monitorowania.");
    EXPECT_EQ(editor.byte(320), 0x17);
    EXPECT_EQ(editor.byte(784), 0x23);
    // Offset 18 is outside the monitoring data, so it keeps the editor's own byte.
    EXPECT_EQ(editor.byte(18), before.at(18));
    auto* codes = editor.child<BoundGrid>(QStringLiteral("kodyWejsc"));
    EXPECT_EQ(codes->item(0, 0)->text(), QStringLiteral("71"));

    // Declining the question changes nothing.
    editor.t.ui.answers = {Answer::No};
    editor.t.ws.workImage.at(320) = 0x99;
    editor.form->importMonitoringData();
    EXPECT_EQ(editor.byte(320), 0x99);
}

TEST(TarnEditorFiles, anEditSavedShowsInTheCommandLineDumpWithTheSameText) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Wejścia"));
    auto* inputs = editor.child<BoundGrid>(QStringLiteral("wejscia"));
    // Row 3 of the inputs grid is input 4, which the dump lists as typ_wejscia[4]; column 6 is set
    // to choice 11.
    inputs->choose(3, 6, 11);
    editor.form->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Nazwy i komunikaty"));
    editor.child<BoundGrid>(QStringLiteral("nazwyWejsc"))->typeInto(3, 0, QStringLiteral("Łazienka"));
    const auto file = saveAs(editor, "obiekt");

    // The CLI runs with the fixture's root as its settings folder and reads the file the editor
    // saved.
    const testing::CliRun dump =
        testing::runCli(editor.t.root, editor.t.ws.dataFolder,
                        {QStringLiteral("dump"), testing::pathText(file)}, QStringLiteral("hasło1"));
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    editor.form->showPage(QStringLiteral("Wejścia"));
    const QString reaction = inputs->item(3, 6)->text();
    EXPECT_EQ(reaction, QStringLiteral("11: 24h pożarowa"));
    // The dump's value text must equal the text the editor's grid shows, so both print the same
    // reaction names.
    EXPECT_TRUE(
        dump.text().contains(QStringLiteral("\ntyp_wejscia[4]\t131\t11\t\"") + reaction + QLatin1Char('"')))
        << dump.text().toStdString().substr(0, 200);
    EXPECT_TRUE(dump.text().contains(QStringLiteral("lcd1.nazwa_wejscia[4]\tlcd1:1222\t")));
    // The name typed into row 3 becomes lcd1.nazwa_wejscia[4], padded with spaces to 16
    // characters.
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\"Łazienka        \"")));
}

}  // namespace
}  // namespace panlink
