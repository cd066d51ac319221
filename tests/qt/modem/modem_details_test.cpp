// The modem details dialog and the "Modem" page of the configuration: types from modem.ini, editing a type
// under a new name, the record taken on "&OK" and the temporary record of "Testuj".

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "modem/ui/modem_details_dialog.h"
#include "tests/qt/modem/widgets_app.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

TEST(ModemDetailsDialog, showsTypesEditsANewOneAndTakesItIntoTheRecord) {
    testing::widgetsApplication();
    // The list is built on a fresh temporary directory and shows six types before anything is
    // saved.
    testing::TempDir dir;
    ModemList list(dir.path() / "modem.ini");
    LinkSettings record;
    record.modemName.assign("US-Robotics");
    std::optional<LinkSettings> tested;
    ModemDetailsDialog dialog(record, list, [&](LinkSettings& temporary) { tested = temporary; });

    EXPECT_EQ(dialog.typeList()->count(), 6);
    // The record's modem name selects the matching entry when the dialog opens.
    EXPECT_EQ(dialog.typeList()->currentItem()->text(), "US-Robotics");
    EXPECT_EQ(dialog.init1Edit()->text(), "B0E0V1Q0&N1");
    // The reset command can be edited only in edit mode; see the same control after the change
    // click below.
    EXPECT_FALSE(dialog.resetEdit()->isEnabled());
    // The Orvex type has no port key: port 5.
    dialog.typeList()->setCurrentRow(0);
    // portIndex counts from zero, so 4 is port 5, which appears as Com5 in the tested record.
    EXPECT_EQ(dialog.portIndex(), 4);
    EXPECT_EQ(dialog.speedChoice()->currentText(), "115200");

    // The test button hands the callback a record built from the selected type.
    QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
    ASSERT_TRUE(tested.has_value());
    EXPECT_EQ(tested->modemName.text(), "Orvex V56");
    EXPECT_EQ(tested->port.portName.text(), "Com5");
    EXPECT_EQ(tested->port.baud, 9);
    EXPECT_EQ(tested->port.rts, 0);
    EXPECT_EQ(tested->dialToneCheck, 1);
    EXPECT_EQ(tested->speakerMode, 1);
    EXPECT_EQ(tested->speakerVolume, 2);

    QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.editing());
    EXPECT_TRUE(dialog.resetEdit()->isEnabled());
    // The name is longer than 30 characters, so the record and the ini section keep it
    // differently.
    const QString longName = "Orvex V56 in the service van, second drawer";
    dialog.nameEdit()->setText(longName);
    dialog.init2Edit()->setText("S0=0S7=60");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The record keeps 30 characters, the section the whole name; the old section stays.
    EXPECT_EQ(record.modemName.text(), longName.left(30).toStdString());
    EXPECT_EQ(record.init2.text(), "S0=0S7=60");
    EXPECT_EQ(record.port.portName.text(), "Com5");
    // A second list reading the same file shows what the dialog saved.
    ModemList again(dir.path() / "modem.ini");
    again.load();
    // Seven types: the six listed before plus the one saved under the new name.
    EXPECT_EQ(again.types().size(), 7u);
    EXPECT_EQ(again.type(longName.toStdString()).init2, "S0=0S7=60");
    EXPECT_EQ(again.type("Orvex V56").init2, "S0=0S9=1S7=120S10=255");
    // A screenshot is saved only when the variable names a directory.
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        dialog.grab().save(QString(shots) + "/modem_details.png");
}

TEST(ModemDetailsDialog, anEmptyNameInEditModeKeepsTheDialogOpen) {
    testing::widgetsApplication();
    testing::TempDir dir;
    ModemList list(dir.path() / "modem.ini");
    LinkSettings record;
    ModemDetailsDialog dialog(record, list, {});
    QTest::mouseClick(dialog.changeButton(), Qt::LeftButton);
    dialog.nameEdit()->clear();
    // OK with an empty name in edit mode does not accept the dialog.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The record's name stays empty because nothing was taken from the dialog.
    EXPECT_TRUE(record.modemName.text().empty());
}

TEST(ModemSettingsPage, everyControlWritesTheRecordAtOnce) {
    testing::widgetsApplication();
    LinkSettings record;
    record.speakerVolume = 2;
    // Every control writes into the record as soon as it is clicked; there is no OK step.
    ModemSettingsPage page(record, {});
    page.resize(700, 260);
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        // Buttons are found by their visible text, including the & mnemonic.
        if (button->text() == "Tonowe" || button->text() == "&Włączony" || button->text() == "&Ręczne")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(record.toneDialling, 1);
    EXPECT_EQ(record.speakerMode, 2);
    // These three values follow from clicking only the three buttons matched above.
    EXPECT_EQ(record.autoAnswer, 0);
    if (const char* shots = std::getenv("PANLINK_SCREENSHOT_DIR"))
        page.grab().save(QString(shots) + "/modem_page.png");
}

}  // namespace
}  // namespace panlink
