// The Mira and Vela editors typed into as an engineer types: key by key through the real cells, fields,
// spin boxes and buttons, each store checked in the image bytes and in the change highlight, and the rules
// of the kinds and Vela revisions.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/data_file.h"
#include "core/data_file_open.h"
#include "editors/ui/mira_editor.h"
#include "editors/ui/vela_editor.h"
#include "tests/qt/editors/editor_fixture.h"

namespace panlink {
namespace {

using testing::highlighted;
using testing::installedDataFolder;
using testing::TestWorkspace;

enum class Family { Mira, Vela };

// A Mira or Vela editor over a new configuration of a "Nowy" item (0x62, 0x64, 0x66; 80 or 88 for a Vela),
// as program user 1 with every right, at the size of a small laptop screen.
struct FamilyFixture {
    FamilyFixture(Family family, int tag) {
        testing::widgetsApplication();
        t.ws.programFolder = installedDataFolder();
        t.ws.dataFolder = t.root / "Dane";
        std::filesystem::create_directories(t.ws.dataFolder);
        t.ws.currentUser = 1;
        t.ws.userRights = users::right::kAll;
        t.ws.programPassword = users::passwordBytes("hasło1");
        selectNewDevice(t.ws, tag);
        if (family == Family::Mira)
            form = std::make_unique<TFormMira>(t.ws);
        else
            form = std::make_unique<TFormVela>(t.ws);
        form->resize(1366, 768);
        form->show();
        // Typed with the focus in the field, as a person types: a refill never replaces a text being typed.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    uint8_t byte(std::size_t offset) const { return t.ws.workImage.at(offset); }
    // A new configuration of another item, as the main window refreshes the open editor after "Nowy".
    void switchTo(int tag) {
        selectNewDevice(t.ws, tag);
        form->refreshView(static_cast<int>(View::Editor));
    }
    // A Vela of another firmware revision, as a read of such a panel leaves it.
    void switchRevision(int minor) {
        t.ws.velaVersionIndex = static_cast<uint8_t>(minor);
        form->refreshView(static_cast<int>(View::Editor));
    }

    TestWorkspace t;
    std::unique_ptr<FamilyEditor> form;
};

void typeInto(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void typeInto(QSpinBox* spin, const QString& text) {
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

bool baseHighlighted(const QWidget* widget) {
    return widget->palette().color(QPalette::Base) == changedColour();
}

// One representative field of each codec and each family, typed where the engineer types it.
struct TypedField {
    Family family;
    int tag;
    const char* page;
    const char* subPage;
    const char* control;  // a grid, a text field or a spin box
    int row;
    int column;
    const char* typed;
    std::size_t offset;
    std::vector<uint8_t> bytes;
    bool inKeypadMemory = false;  // the Mira names: keypad memory 1
};

const TypedField kTypedFields[] = {
    // Mira: a BCD time, a sensitivity, a monitoring code with swapped nibbles, a keypad name, a telephone
    // number with the escapes of Mira 6, a time of day, a period, a two-byte identifier, a counter number.
    {Family::Mira, 0x66, "Opcje", "", "parametryGlobalne", 0, 0, "45", 29, {0x45}},
    {Family::Mira, 0x66, "Wejścia", "", "wejscia", 0, 2, "400", 48, {25}},
    {Family::Mira, 0x66, "Monitoring", "Kody  - wejścia/strefy", "kodyWejsc", 0, 0, "3a", 336, {0xA3}},
    {Family::Mira, 0x66, "Nazwy", "", "nazwyWejsc", 1, 0, "Brama", 1174 + 16, {'B', 'r', 'a', 'm', 'a', ' '}, true},
    {Family::Mira, 0x66, "Monitoring", "Stacje i opcje", "nr_tel_s1", -1, -1, "12*3", 256, {0x21, 0x0A, 0xA3}},
    {Family::Mira, 0x66, "Monitoring", "Kody - system", "czas_tlm", -1, -1, "0730", 132, {0x07, 0x30}},
    {Family::Mira, 0x62, "Monitoring", "Kody - system", "maxcz_tlm", -1, -1, "020304", 134, {0x02, 0x03, 0x04}},
    {Family::Mira, 0x64, "Monitoring", "Stacje i opcje", "identyfikatory", 1, 0, "12ab", 274, {0x21, 0xBA}},
    {Family::Mira, 0x64, "Opcje", "", "liczniki", 1, 2, "200", 15, {200}},
    // Vela: the straight nibble order of codes and identifiers, 4-second output units, raw names.
    {Family::Vela, 88, "Wejścia / Wyjścia", "", "wejscia", 0, 1, "400", 40, {25}},
    {Family::Vela, 88, "Monitorowanie", "", "kodyWejsc", 0, 0, "3a", 64, {0x3A}},
    {Family::Vela, 88, "Monitorowanie", "", "IdCentr", -1, -1, "12ab", 85, {0x12, 0xAB}},
    {Family::Vela, 88, "Wejścia / Wyjścia", "", "CzasOut2", -1, -1, "6", 164, {2}},
    {Family::Vela, 88, "Opcje", "", "nazwyWejsc", 0, 0, "Brama", 432, {'B', 'r', 'a', 'm', 'a', ' '}},
    {Family::Vela, 88, "Monitorowanie", "", "NrStacji1", -1, -1, "1234", 48, {0x12, 0x34, 0xAA}},
};

TEST(FamilyEditors, representativeFieldsTypedThroughTheWidgetsStoreTheirBytesAndHighlight) {
    for (const TypedField& field : kTypedFields) {
        SCOPED_TRACE(std::string(field.control) + " <- " + field.typed);
        FamilyFixture editor(field.family, field.tag);
        ASSERT_TRUE(editor.form->showPage(QString::fromUtf8(field.page), QString::fromUtf8(field.subPage)));
        const QString name = QString::fromLatin1(field.control);
        if (auto* grid = editor.child<BoundGrid>(name)) {
            ASSERT_TRUE(testing::typeIntoCell(grid, field.row, field.column, QString::fromLatin1(field.typed)));
            EXPECT_TRUE(highlighted(grid, field.row, field.column));
        } else if (auto* spin = editor.child<QSpinBox>(name)) {
            typeInto(spin, QString::fromLatin1(field.typed));
            EXPECT_TRUE(baseHighlighted(spin));
        } else {
            auto* edit = editor.child<QLineEdit>(name);
            typeInto(edit, QString::fromLatin1(field.typed));
            EXPECT_TRUE(baseHighlighted(edit));
        }
        for (std::size_t i = 0; i < field.bytes.size(); ++i) {
            const uint8_t stored = field.inKeypadMemory ? editor.t.ws.keypadMemories.keypad(0)[field.offset + i]
                                          : editor.byte(field.offset + i);
            EXPECT_EQ(stored, field.bytes[i]) << "byte " << i;
        }
    }
}

TEST(FamilyEditors, miraKindsDecideTheRingRangeTheFormatsAndTheMiraSixControls) {
    FamilyFixture editor(Family::Mira, 0x62);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Opcje")));
    auto* rings = editor.child<QSpinBox>(QStringLiteral("ee_ilrng"));
    ASSERT_NE(rings, nullptr);
    // Mira 2: 0..7 in bits 0..2; the other bits of the byte stay.
    EXPECT_EQ(rings->minimum(), 0);
    EXPECT_EQ(rings->maximum(), 7);
    editor.t.ws.workImage.at(104) = 0xF0;
    editor.form->refillAll();
    typeInto(rings, QStringLiteral("7"));
    EXPECT_EQ(editor.byte(104), 0xF7);
    EXPECT_TRUE(baseHighlighted(rings));

    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Stacje i opcje")));
    auto* format = editor.child<QComboBox>(QStringLiteral("format_s1"));
    EXPECT_EQ(format->count(), 13) << "formats 13..15 are not offered on a Mira 2";
    // A stored format without an entry selects nothing.
    editor.t.ws.workImage.at(276) = 0x0E;
    editor.form->refillAll();
    EXPECT_EQ(format->currentIndex(), -1);
    // The Mira 2 takes no escapes in telephone numbers.
    auto* phone = editor.child<QLineEdit>(QStringLiteral("nr_tel_s1"));
    typeInto(phone, QStringLiteral("1*2"));
    EXPECT_EQ(phone->text(), QStringLiteral("12"));
    for (const char* mira6Only : {"ee_swtch1.3", "_TrTestPoArmed"})
        EXPECT_FALSE(editor.child<QWidget>(QString::fromLatin1(mira6Only))->isEnabled()) << mira6Only;
    EXPECT_FALSE(editor.child<QCheckBox>(QStringLiteral("ee_swtch4.4"))->isEnabled());

    // The same window follows "Nowy" Mira+ without being reopened: 1..15 rings and 16 formats.
    editor.switchTo(0x64);
    EXPECT_EQ(rings->minimum(), 1);
    EXPECT_EQ(rings->maximum(), 15);
    EXPECT_EQ(format->count(), 16);
    EXPECT_TRUE(editor.child<QCheckBox>(QStringLiteral("ee_swtch4.4"))->isEnabled());
    EXPECT_FALSE(editor.child<QCheckBox>(QStringLiteral("ee_swtch1.3"))->isEnabled());

    // Mira 6: 13 formats again, "gdy czuwa:", option 1.3 and the escapes.
    editor.switchTo(0x66);
    EXPECT_EQ(format->count(), 13);
    EXPECT_TRUE(editor.child<QCheckBox>(QStringLiteral("ee_swtch1.3"))->isEnabled());
    EXPECT_TRUE(editor.child<QWidget>(QStringLiteral("_TrTestPoArmed"))->isEnabled());
    typeInto(phone, QStringLiteral("1*2"));
    EXPECT_EQ(phone->text(), QStringLiteral("1*2"));
}

TEST(FamilyEditors, theFourthRangeItemStoresBothPartitionsAndKeepsTheFunction) {
    FamilyFixture editor(Family::Mira, 0x66);
    editor.t.ws.workImage.at(111) = 0x50;  // function 5, no range
    editor.t.ws.panelImage.at(111) = 0x50;
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wejścia")));
    auto* range = editor.child<QGroupBox>(QStringLiteral("fun_aux.1-0"));
    ASSERT_NE(range, nullptr);
    const auto buttons = range->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[3]->text(), QStringLiteral("Strefa A && B"));
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(editor.byte(111), 0x53);
    // The keyboard chooses as the mouse does: the choice is read from the checked button.
    buttons[1]->setFocus();
    QTest::keyClick(buttons[1], Qt::Key_Space);
    EXPECT_EQ(editor.byte(111), 0x51);
}

TEST(FamilyEditors, miraOutputTriggersUseTwoRowsOfInputsAndTwoPartitions) {
    FamilyFixture editor(Family::Mira, 0x66);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wyjścia")));
    auto* outputs = editor.child<BoundGrid>(QStringLiteral("wyjscia"));
    // Output 2 as an alarm output (function 1 takes inputs and partitions).
    ASSERT_TRUE(testing::typeIntoCell(outputs, 1, 0, QStringLiteral("1")));
    outputs->setCurrentCell(1, 1);
    auto* cells = editor.child<BoundGrid>(QStringLiteral("wyzwalanieKomorki"));
    ASSERT_EQ(cells->rowCount(), 2);
    ASSERT_EQ(cells->columnCount(), 4);
    editor.child<QRadioButton>(QStringLiteral("wyzwalanie2"))->click();
    cells->setFocus();
    cells->setCurrentCell(1, 2);  // input 7
    QTest::keyClick(cells, Qt::Key_Space);
    EXPECT_EQ(editor.byte(33), 0x40);
    // A selected cell is orange; the trigger's change shows on the mode buttons.
    EXPECT_EQ(cells->item(1, 2)->background().color(), QColor(255, 157, 15));
    EXPECT_EQ(editor.child<QRadioButton>(QStringLiteral("wyzwalanie2"))->palette().color(QPalette::Button),
              changedColour());
    // "Strefy": input set cleared, partition B is the second cell of the first row.
    editor.child<QRadioButton>(QStringLiteral("wyzwalanie1"))->click();
    EXPECT_EQ(editor.byte(33), 0x00);
    cells->setCurrentCell(0, 1);
    QTest::keyClick(cells, Qt::Key_Space);
    EXPECT_EQ(editor.byte(25) & 0x03, 0x02);
    EXPECT_EQ(cells->item(0, 1)->text().trimmed(), QStringLiteral("B"));
}

TEST(FamilyEditors, velaRevisionsMoveTheOptionBitsAndEnableTheirControls) {
    FamilyFixture editor(Family::Vela, 88);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wejścia / Wyjścia")));
    auto* polarity = editor.child<QCheckBox>(QStringLiteral("polaryzacja_out1"));
    ASSERT_NE(polarity, nullptr);
    // Revision 8: bit 3 of `iOpcje4`.
    QTest::mouseClick(polarity, Qt::LeftButton);
    EXPECT_EQ(editor.byte(127) & 0x08, 0x08);
    EXPECT_EQ(editor.byte(126), 0x00);
    // Revision 9: bit 0 of the byte before `iOpcje4`; the box follows the setting's new place.
    editor.switchRevision(9);
    EXPECT_FALSE(polarity->isChecked());
    QTest::mouseClick(polarity, Qt::LeftButton);
    EXPECT_EQ(editor.byte(126) & 0x01, 0x01);

    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Monitorowanie")));
    EXPECT_FALSE(editor.child<QLineEdit>(QStringLiteral("OkresTMO1"))->isEnabled());
    EXPECT_FALSE(editor.child<QCheckBox>(QStringLiteral("iOpcje5.2"))->isEnabled());
    editor.switchRevision(10);
    EXPECT_TRUE(editor.child<QLineEdit>(QStringLiteral("OkresTMO1"))->isEnabled());
    EXPECT_TRUE(editor.child<QCheckBox>(QStringLiteral("iOpcje5.2"))->isEnabled());
    // The output functions grow with the revision: 15 in revision 0, 16 up to 7, 17 from 8.
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wejścia / Wyjścia")));
    auto* function = editor.child<QComboBox>(QStringLiteral("TypOut2"));
    for (const auto& [minor, count] : {std::pair{0, 15}, std::pair{7, 16}, std::pair{8, 17}}) {
        editor.switchRevision(minor);
        EXPECT_EQ(function->count(), count) << "revision " << minor;
    }
    editor.switchRevision(10);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Monitorowanie")));
    // From revision 10 the station numbers take the larger character set.
    auto* station = editor.child<QLineEdit>(QStringLiteral("NrStacji1"));
    typeInto(station, QStringLiteral("1*2"));
    EXPECT_EQ(station->text(), QStringLiteral("1*2"));
}

TEST(FamilyEditors, velaOutputTimesAndCommunicationPasswordsAsTheirCodecsStoreThem) {
    FamilyFixture editor(Family::Vela, 88);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Wejścia / Wyjścia")));
    auto* time = editor.child<QSpinBox>(QStringLiteral("CzasOut3"));
    for (const auto& [typed, stored] : {std::pair{"2", 1}, std::pair{"6", 2}, std::pair{"1020", 255}}) {
        typeInto(time, QString::fromLatin1(typed));
        EXPECT_EQ(editor.byte(165), stored) << typed << " seconds";
    }
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Opcje")));
    auto* password = editor.child<QLineEdit>(QStringLiteral("HasCent"));
    const std::vector<uint8_t> before(editor.t.ws.workImage.all().begin() + 152,
                                      editor.t.ws.workImage.all().begin() + 160);
    typeInto(password, QStringLiteral("0123456789ABCDE"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), editor.t.ws.workImage.all().begin() + 152))
        << "fifteen digits store nothing";
    QTest::keyClicks(password, QStringLiteral("f"));
    EXPECT_EQ(editor.byte(152), 0x01);
    EXPECT_EQ(editor.byte(159), 0xEF);
}

// The eye buttons show a password only while held, and only to a user who may see it.
TEST(FamilyEditors, theEyeButtonsRevealPasswordsWhileHeldForUsersWithTheRight) {
    for (const auto& [family, tag, field] : {std::tuple{Family::Mira, 0x66, "has_cent"},
                                             std::tuple{Family::Vela, 88, "HasKomp"}}) {
        SCOPED_TRACE(field);
        FamilyFixture editor(family, tag);
        ASSERT_TRUE(editor.form->showPage(QStringLiteral("Opcje")));
        auto* edit = editor.child<QLineEdit>(QString::fromLatin1(field));
        auto* eye = editor.child<QToolButton>(QString::fromLatin1(field) + QStringLiteral("_eye"));
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::mousePress(eye, Qt::LeftButton);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        QTest::mouseRelease(eye, Qt::LeftButton);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // Without the communication-password right the eye and the field are off.
        editor.t.ws.userRights = 0;
        editor.form->refreshView(static_cast<int>(View::Commands));
        editor.form->refillAll();
        EXPECT_FALSE(eye->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
    }
}

// A read from the panel: each block received refreshes the page on screen, which shows the panel's values
// unhighlighted; a first block of another kind turns the whole editor to that kind.
TEST(FamilyEditors, theEditorFollowsTheBlocksOfAReadAndTheKindItBrings) {
    FamilyFixture editor(Family::Mira, 0x66);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Opcje")));
    auto* times = editor.child<BoundGrid>(QStringLiteral("parametryGlobalne"));
    ASSERT_TRUE(testing::typeIntoCell(times, 1, 0, QStringLiteral("12")));
    ASSERT_TRUE(highlighted(times, 1, 0));
    // The block with the entry and exit times arrives: both images hold the panel's bytes.
    for (Image* image : {&editor.t.ws.workImage, &editor.t.ws.panelImage}) {
        image->at(29) = 0x45;
        image->at(30) = 0x20;
    }
    editor.form->refreshImageRange(16, 16);
    EXPECT_EQ(times->item(0, 0)->text(), QStringLiteral("45 sek."));
    EXPECT_EQ(times->item(1, 0)->text(), QStringLiteral("20 sek."));
    EXPECT_FALSE(highlighted(times, 1, 0));

    // The panel turns out to be a Mira 2.
    editor.t.ws.deviceKind = kind::MiraV2;
    editor.form->refreshImageRange(0, 16);
    EXPECT_EQ(editor.child<QSpinBox>(QStringLiteral("ee_ilrng"))->maximum(), 7);
    EXPECT_FALSE(editor.child<QCheckBox>(QStringLiteral("ee_swtch4.4"))->isEnabled());
}

// "Wczytaj dane monitorowania" on a Mira takes the Mira ranges of another Mira file and refuses a Vela's.
TEST(FamilyEditors, miraMonitoringImportTakesTheMiraRangesAndRefusesAVela) {
    FamilyFixture vela(Family::Vela, 88);
    const SaveAsResult velaFile = saveDataFileAs(vela.t.ws, vela.t.ws.dataFolder / "dom");
    ASSERT_EQ(velaFile.status, WriteStatus::Ok);
    FamilyFixture source(Family::Mira, 0x64);
    source.t.ws.workImage.at(336) = 0x17;  // the alarm code of input 1
    source.t.ws.workImage.at(29) = 0x55;   // the entry time: not monitoring, stays
    const SaveAsResult miraFile = saveDataFileAs(source.t.ws, source.t.ws.dataFolder / "zrodlo");
    ASSERT_EQ(miraFile.status, WriteStatus::Ok);

    FamilyFixture editor(Family::Mira, 0x66);
    const uint8_t entryTime = editor.byte(29);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Stacje i opcje")));
    auto* import = editor.child<QPushButton>(QStringLiteral("wczytajDaneMonitorowania"));
    std::filesystem::path chosen = velaFile.written;
    editor.form->chooseFile = [&](const QString&, const QString&, const QString& filter) {
        EXPECT_EQ(filter, QStringLiteral("Dane MiraV6 (*.cm? *.prd)"));
        return QString::fromStdString(chosen.string());
    };
    editor.t.ui.answers = {Answer::Yes};
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(editor.t.ws.pendingError(),
              "Wersja danych różni się od aktualnej wersji centrali.\rNie odczytano danych.");
    EXPECT_EQ(editor.byte(336), 0x00);

    chosen = miraFile.written;
    editor.t.ui.answers = {Answer::Yes};
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(editor.t.ws.pendingInfo(), "Wczytano dane monitorowania.");
    EXPECT_EQ(editor.byte(336), 0x17);
    EXPECT_EQ(editor.byte(29), entryTime);
    ASSERT_TRUE(editor.form->showPage(QStringLiteral("Monitoring"), QStringLiteral("Kody  - wejścia/strefy")));
    EXPECT_EQ(editor.child<BoundGrid>(QStringLiteral("kodyWejsc"))->item(0, 0)->text(), QStringLiteral("71"));
}

}  // namespace
}  // namespace panlink
