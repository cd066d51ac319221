// A port over the network in the program: the configuration dialog's "Adres sieciowy" and "Testuj" through
// their widgets, and a read over RFC 2217 whose connection breaks, named in the message, and the next read
// connecting again.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "shell/ui/config_dialog.h"
#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

QRadioButton* comButton(QWidget& dialog, int number) {
    for (auto* button : dialog.findChildren<QRadioButton*>()) {
        if (button->text() == QStringLiteral("Com &%1").arg(number))
            return button;
    }
    return nullptr;
}

// Leaves a field as Tab or a click elsewhere does (an offscreen window does not always hold the focus).
void leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

TEST(NetworkPort, theConfigurationDialogKeepsAndTestsTheAddressOfTheChosenCom) {
    sim::SimProcess panel(PANLINK_SIM_PROGRAM, {"--device", "tarn6", "--listen", "rfc2217:0"});
    const QString address = QString::fromStdString(panel.waitForPty());
    ASSERT_TRUE(address.startsWith("rfc2217://127.0.0.1:")) << address.toStdString();
    ShellFixture shell(1, [](QSettings& settings) { settings.setValue("PortMap/Com3", "/dev/ttyUSB4"); });
    QSettings& settings = shell.services->settings();

    TFormConfig dialog(*shell.services, shell.window.get());
    dialog.show();
    auto* edit = dialog.networkAddressEdit();
    auto* allowance = dialog.findChild<QSpinBox*>("responseAllowance");
    auto* report = dialog.findChild<QLabel*>("networkReport");
    auto* test = dialog.findChild<QPushButton*>("testNetwork");
    ASSERT_TRUE(edit && allowance && report && test);

    // Com 3 maps to a local device: no address shows, and leaving the field empty keeps the device.
    QTest::mouseClick(comButton(dialog, 3), Qt::LeftButton);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->text().isEmpty());
    leave(edit);
    EXPECT_EQ(settings.value("PortMap/Com3").toString(), "/dev/ttyUSB4");

    // Chosen by keyboard: Com 2 gets an address (taken in its usual form) and an allowance.
    comButton(dialog, 2)->setFocus();
    QTest::keyClick(comButton(dialog, 2), Qt::Key_Space);
    ASSERT_TRUE(comButton(dialog, 2)->isChecked());
    edit->setFocus();
    QTest::keyClicks(edit, "RFC2217://127.0.0.1:" + address.section(':', -1) + "/");
    leave(edit);
    EXPECT_EQ(settings.value("PortMap/Com2").toString(), address);
    EXPECT_EQ(edit->text(), address);
    allowance->setFocus();
    allowance->selectAll();
    QTest::keyClicks(allowance, "250");
    EXPECT_EQ(settings.value("PortAllowance/Com2").toInt(), 250);

    QTest::mouseClick(test, Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return test->isEnabled(); }, 5000));
    EXPECT_EQ(report->text(), "Połączono z " + address + " (RFC 2217, panlink-sim). Linia: 4800 8E1.");

    // Back on Com 3 and again on Com 2: each shows its own.
    QTest::mouseClick(comButton(dialog, 3), Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(allowance->value(), 0);
    QTest::mouseClick(comButton(dialog, 2), Qt::LeftButton);
    EXPECT_EQ(edit->text(), address);
    EXPECT_EQ(allowance->value(), 250);

    // What is not an address is refused and changes nothing; a refused connection is named.
    edit->selectAll();
    QTest::keyClicks(edit, "10.0.0.5:4001");
    leave(edit);
    EXPECT_EQ(settings.value("PortMap/Com2").toString(), address);
    EXPECT_TRUE(report->text().startsWith("Niepoprawny adres: 10.0.0.5:4001.")) << report->text().toStdString();
    panel.stop();
    edit->selectAll();
    QTest::keyClicks(edit, address);
    QTest::mouseClick(test, Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return test->isEnabled(); }, 5000));
    EXPECT_EQ(report->text(), address + ": połączenie odrzucone");
    dialog.reject();
}

TEST(NetworkPort, aBrokenConnectionEndsTheReadWithTheAddressAndTheNextReadConnectsAgain) {
    auto panel = std::make_unique<sim::SimProcess>(
        PANLINK_SIM_PROGRAM, std::vector<std::string>{"--device", "tarn6", "--pace", "--listen", "rfc2217:0"});
    const std::string address = panel->waitForPty();
    ASSERT_FALSE(address.empty());
    ShellFixture shell(1, ShellFixture::mapPort("Com2", address));
    Workspace& ws = shell.ws();
    shell.services->port().directSettings.port.portName.assign("Com2");

    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(ws.directPortOpen);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return shell.services->port().indicators().bufferFill > 0 ||
                                                     ws.panelImage.all()[5] == '6'; }));
    panel->stop();
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return ws.transferState() == TransferState::Idle; }));
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return !shell.messages.isEmpty(); }));
    EXPECT_EQ(shell.messages.last(), QString::fromStdString("Port:Com2 niedostępny lub już w użyciu!\n" + address +
                                                            ": połączenie zamknięte przez drugą stronę"));
    EXPECT_FALSE(ws.directPortOpen);

    // The converter is back on the same address: the next read connects again.
    panel = std::make_unique<sim::SimProcess>(
        PANLINK_SIM_PROGRAM,
        std::vector<std::string>{"--device", "tarn6", "--listen", "rfc2217:" + address.substr(address.rfind(':') + 1)});
    ASSERT_EQ(panel->waitForPty(), address);
    shell.messages.clear();
    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return shell.messages.contains("Odczytano dane centrali."); }))
        << shell.messages.join(" | ").toStdString();
    EXPECT_EQ(ws.deviceKind, kind::TarnV6);
}

}  // namespace
}  // namespace panlink
