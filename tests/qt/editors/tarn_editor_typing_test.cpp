// The Tarn editor typed into as an engineer types: key by key through the cells' own editors and masks, the
// keyboard's choices read from the checked state, and the rules of the fields the review found wrong.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "editors/pager_codec.h"
#include "editors/ui/bound_grid.h"
#include "sim/fake_serial_device.h"
#include "tests/qt/editors/editor_fixture.h"
#include "tests/support/test_engine.h"

namespace panlink {
namespace {

using testing::EditorFixture;
using testing::openCell;

void typeIntoCell(BoundGrid* grid, int row, int column, const QString& text) {
    ASSERT_TRUE(testing::typeIntoCell(grid, row, column, text));
}

std::string keypadText(EditorFixture& editor, int keypad, std::size_t offset, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>(editor.keypadByte(keypad, offset + i));
    return text;
}

constexpr std::size_t kInputNames = 1174;

// Each keystroke is stored without resetting the editor, and a name keeps its blanks.
TEST(TarnEditorTyping, aNameTypedKeyByKeyKeepsEveryKeyAndBlank) {
    EditorFixture editor;
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Nazwy i komunikaty")));
    auto* names = editor.child<BoundGrid>(QStringLiteral("nazwyWejsc"));
    typeIntoCell(names, 2, 0, QStringLiteral("Drzwi tylne"));
    EXPECT_EQ(keypadText(editor, 1, kInputNames + 32, 16), "Drzwi tylne     ");
    EXPECT_EQ(names->item(2, 0)->text(), QStringLiteral("Drzwi tylne     "));

    // An edit of a name with a blank keeps it: the editor starts after the name's last character.
    typeIntoCell(names, 1, 0, QStringLiteral("Wejscie 2"));
    QLineEdit* cell = openCell(names, 1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("Wejscie 2"));
    QTest::keyClick(cell, Qt::Key_End);
    QTest::keyClicks(cell, QStringLiteral(" a"));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(keypadText(editor, 1, kInputNames + 16, 16), "Wejscie 2 a     ");

    // Any other Windows-1250 letter passes unchanged in the PL edition.
    QLineEdit* accented = openCell(names, 3, 0);
    ASSERT_NE(accented, nullptr);
    QTest::keyClicks(accented, QStringLiteral("Caf"));
    QTest::sendKeyEvent(QTest::Click, accented, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClick(accented, Qt::Key_Return);
    EXPECT_EQ(editor.keypadByte(1, kInputNames + 48 + 3), 0xE9);
}

// A letter-mode pager message up to 80 letters is stored, not only what fits 60 digits.
TEST(TarnEditorTyping, aLongLetterPagerMessageIsStoredWhole) {
    EditorFixture editor;
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Powiadamianie")));
    auto* messages = editor.child<BoundGrid>(QStringLiteral("komunikatyPagerow"));
    const QString text = QStringLiteral("ALARM POZAROWY W SKLEPIE PRZY ULICY");
    typeIntoCell(messages, 0, 0, text.toLower() + QStringLiteral("!?"));  // refused keys are not typed
    const std::string digits = PagerFromPanel(editor.t.ws.workImage.all(), 584);
    EXPECT_GT(digits.size(), kPagerDigitLimit);
    EXPECT_EQ(QString::fromStdString(PagerDigitsToText(digits)).trimmed(), text);
    EXPECT_EQ(messages->item(0, 0)->text().trimmed(), text);

    // The notification numbers take the telephone characters only, sixteen at most.
    auto* numbers = editor.child<BoundGrid>(QStringLiteral("numeryTelefonow"));
    QLineEdit* number = openCell(numbers, 0, 4);
    ASSERT_NE(number, nullptr);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("12x*#a-34567890123456"));
    EXPECT_EQ(number->text(), QStringLiteral("12*#a34567890123"));
    QTest::keyClick(number, Qt::Key_Return);
    // Each escape takes two of the sixteen digits.
    EXPECT_EQ(numbers->item(0, 4)->text(), QStringLiteral("12*#a34567890"));
}

// The factory's four-digit service password is typed again; it is stored, filled with "A", when the
// field is left, never "1AAAAA" on the way.
TEST(TarnEditorTyping, aShortServicePasswordIsStoredWhenTheFieldIsLeft) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Opcje"));
    auto* service = editor.child<QLineEdit>(QStringLiteral("haslo_serw"));
    service->setFocus();
    service->clear();
    editor.t.ws.workImage.at(8) = 0x55;
    QTest::keyClicks(service, QStringLiteral("1234"));
    EXPECT_EQ(editor.byte(8), 0x55);
    QTest::keyClick(service, Qt::Key_Return);
    EXPECT_EQ(editor.byte(8), 0x12);
    EXPECT_EQ(editor.byte(9), 0x34);
    EXPECT_EQ(editor.byte(10), 0xAA);
}

// The trigger panel shows the output's trigger from the image as it opens, and a choice made by the
// keyboard or assistive technology (a toggle without a click) counts like a click.
TEST(TarnEditorTyping, theTriggerPanelFollowsTheImageAndHighlights) {
    EditorFixture editor;
    editor.t.ws.workImage.at(60) = 0x01;  // output 1: "Alarm włamaniowy"
    editor.t.ws.workImage.at(61) = 0x04;  // triggered by input 3
    editor.t.ws.workImage.at(62) = 0x00;
    editor.t.ws.panelImage = editor.t.ws.workImage;
    editor.form->refreshView(static_cast<int>(View::Editor));
    editor.form->showPage(QStringLiteral("Wyjścia"));
    auto* inputs = editor.child<QRadioButton>(QStringLiteral("wyzwalanie2"));
    EXPECT_TRUE(inputs->isChecked());
    auto* cells = editor.child<BoundGrid>(QStringLiteral("wyzwalanieKomorki"));
    EXPECT_EQ(cells->item(0, 2)->background().color(), QColor(255, 157, 15));
    EXPECT_NE(inputs->palette().color(QPalette::Button), changedColour());

    cells->setFocus();
    cells->setCurrentCell(3, 3);
    QTest::keyClick(cells, Qt::Key_Space);  // input 16 joins: selected, so orange
    EXPECT_EQ(editor.byte(62), 0x80);
    EXPECT_EQ(cells->item(3, 3)->background().color(), QColor(255, 157, 15));
    cells->setCurrentCell(0, 2);
    QTest::keyClick(cells, Qt::Key_Space);  // input 3 leaves: no longer selected, and changed
    EXPECT_EQ(editor.byte(61), 0x00);
    EXPECT_TRUE(testing::highlighted(cells, 0, 2));
    EXPECT_EQ(inputs->palette().color(QPalette::Button), changedColour());

    editor.child<QRadioButton>(QStringLiteral("wyzwalanie0"))->toggle();
    EXPECT_EQ(editor.byte(61), 0x00);
    EXPECT_EQ(editor.byte(62), 0x00);
    EXPECT_TRUE(editor.child<QRadioButton>(QStringLiteral("wyzwalanie0"))->isChecked());
}

// The typing rules of the option page's timers and the input page.
TEST(TarnEditorTyping, outOfRangeTypingIsClampedAndTimesTakeOneHourDigit) {
    EditorFixture editor(4);
    editor.form->showPage(QStringLiteral("Opcje"));
    auto* timers = editor.child<BoundGrid>(QStringLiteral("timery"));
    typeIntoCell(timers, 0, 2, QStringLiteral("7"));
    EXPECT_EQ(timers->item(0, 2)->text().count(QStringLiteral(" A")), 1) << timers->item(0, 2)->text().toStdString();
    typeIntoCell(timers, 1, 2, QStringLiteral("b"));
    EXPECT_EQ(editor.byte(240) & 0x0F, 0x0B);
    typeIntoCell(timers, 1, 2, QStringLiteral("C"));  // above the list: 0
    EXPECT_EQ(editor.byte(240) & 0x0F, 0x00);
    typeIntoCell(timers, 2, 0, QStringLiteral("7:30"));
    EXPECT_EQ(editor.byte(232), 0x07);
    EXPECT_EQ(editor.byte(233), 0x30);

    editor.form->showPage(QStringLiteral("Wejścia"));
    auto* inputs = editor.child<BoundGrid>(QStringLiteral("wejscia"));
    typeIntoCell(inputs, 0, 6, QStringLiteral("25"));  // kind 4 lists 20 types; typing holds at 20
    EXPECT_EQ(editor.byte(128), 0x20);

    // Esc closes a pick list without a change.
    const uint8_t lineType = editor.byte(113);
    inputs->setCurrentCell(1, 5);
    QTest::keyClick(inputs, Qt::Key_Down, Qt::AltModifier);
    auto* list = inputs->findChild<QListWidget*>(QStringLiteral("pickList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    list->setCurrentRow(4);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editor.byte(113), lineType);
}

// What follows the kind and the image on the option and monitoring pages.
TEST(TarnEditorTyping, kindAndImageRulesOfTheOptionAndCodePages) {
    EditorFixture editor(2);
    editor.form->showPage(QStringLiteral("Opcje"));
    auto* out56 = editor.child<QGroupBox>(QStringLiteral("transmisjaOut56"));
    const auto before = out56->findChildren<QRadioButton*>().size();
    editor.switchTo(6);
    EXPECT_EQ(out56->findChildren<QRadioButton*>().size(), 4);
    EXPECT_LE(before, 4);

    // A stored clock correction above 19 shows as it is stored.
    editor.t.ws.workImage.at(15) = 0x1A;
    editor.form->refreshView(static_cast<int>(View::Editor));
    EXPECT_EQ(editor.child<QSpinBox>(QStringLiteral("korektaZegara"))->value(), 20);

    // Row 6 of the partition codes is not reported from kind 5 on.
    editor.t.ws.workImage.at(227) = static_cast<uint8_t>(editor.byte(227) | 0x03);  // both stations
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody - strefy"));
    auto* codes = editor.child<BoundGrid>(QStringLiteral("kodyStref"));
    editor.form->refillAll();
    const uint8_t reported = editor.byte(496);
    codes->setFocus();
    codes->setCurrentCell(5, 1);
    QTest::keyClick(codes, Qt::Key_Space);
    EXPECT_EQ(editor.byte(496), reported);
    codes->setCurrentCell(4, 1);
    QTest::keyClick(codes, Qt::Key_Space);
    EXPECT_NE(editor.byte(496), reported);

    // The test period is typed into its mask and stored with the edition's words.
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody - system"));
    auto* period = editor.child<QLineEdit>(QStringLiteral("okres_tlm"));
    // Typed with the focus in the field, as a person types: a refill never replaces a text being typed.
    editor.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.form.get()));
    period->setFocus();
    period->selectAll();
    QTest::keyClicks(period, QStringLiteral("010203"));
    EXPECT_EQ(editor.byte(817), 0x01);
    EXPECT_EQ(editor.byte(818), 0x02);
    EXPECT_EQ(editor.byte(819), 0x03);
}

// A refresh that does not touch the keypads keeps the highlight of their edited fields.
TEST(TarnEditorTyping, keypadHighlightsSurviveARefreshOfTheImage) {
    EditorFixture editor;
    editor.form->showPage(QStringLiteral("Manipulatory LCD"), QStringLiteral("Nazwy i komunikaty"));
    auto* names = editor.child<BoundGrid>(QStringLiteral("nazwyWejsc"));
    typeIntoCell(names, 0, 0, QStringLiteral("Hol"));
    ASSERT_TRUE(testing::highlighted(names, 0, 0));
    editor.form->refreshView(static_cast<int>(View::Editor));  // a read of the panel ends
    EXPECT_TRUE(testing::highlighted(names, 0, 0));
    // A keypad memory replaced from outside (a file, a template) starts unchanged.
    auto keypad = editor.t.ws.keypadMemories.keypad(0);
    keypad[kInputNames + 20] = 'Q';
    editor.form->refreshView(static_cast<int>(View::Editor));
    EXPECT_FALSE(testing::highlighted(names, 0, 0));
}

// The keypad page's "Przerwij" stops only a keypad transfer; in any other state it is disabled.
TEST(TarnEditorTyping, keypadStopIsEnabledOnlyDuringAKeypadTransfer) {
    testing::widgetsApplication();
    testing::TestHost host;
    sim::FakeSerialDevice device;
    testing::TestEngine t(host, device);
    t.ws.programFolder = testing::installedDataFolder();
    t.ws.currentUser = 1;
    t.ws.userRights = users::right::kAll;
    selectNewDevice(t.ws, 6);
    TFormDn form(t.ws, TarnEditorLinks{&t.engine.panelCommands(), &t.engine.port(), false});
    form.show();
    form.showPage(QStringLiteral("Manipulatory LCD"));
    auto* stop = form.findChild<QPushButton*>(QStringLiteral("lcdPrzerwij"));
    for (const auto& [state, enabled] : {std::pair{TransferState::Idle, false},
                                         std::pair{TransferState::ModemWrite, false},
                                         std::pair{TransferState::WriteConfig, false},
                                         std::pair{TransferState::LcdRead, true},
                                         std::pair{TransferState::LcdWrite, true}}) {
        t.ws.setTransferState(state);
        form.refreshView(static_cast<int>(View::Commands));
        EXPECT_EQ(stop->isEnabled(), enabled) << traceName(state);
    }
    t.ws.setTransferState(TransferState::ModemWrite);
    form.refreshView(static_cast<int>(View::Commands));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemWrite);
}

// A list's choice is stored however the item became current: the arrow keys, or assistive technology,
// which sets the current item without activating it.
TEST(TarnEditorTyping, aListChoiceMadeByKeyboardOrAssistiveTechnologyIsStored) {
    EditorFixture editor(6);
    editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Stacje i opcje"));
    auto* format = editor.child<QComboBox>(QStringLiteral("format_s1"));
    ASSERT_GE(format->count(), 3);
    format->setCurrentIndex(0);
    const Image before = editor.t.ws.workImage;
    format->setFocus();
    QTest::keyClick(format, Qt::Key_Down);
    ASSERT_EQ(format->currentIndex(), 1);
    EXPECT_NE(editor.t.ws.workImage, before);

    const Image byKey = editor.t.ws.workImage;
    format->setCurrentIndex(2);
    EXPECT_NE(editor.t.ws.workImage, byKey);
    editor.form->refreshView(static_cast<int>(View::Editor));
    EXPECT_EQ(format->currentIndex(), 2);
}

}  // namespace
}  // namespace panlink
