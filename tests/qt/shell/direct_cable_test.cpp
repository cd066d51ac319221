#include <gtest/gtest.h>

#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

// A Tarn served by panlink-sim on a pseudo-terminal, which the settings map "Com2" to.
struct SimulatedTarn {
    explicit SimulatedTarn(const char* device) : process(PANLINK_SIM_PROGRAM, {"--device", device}) {
        process.waitForPty();
    }
    sim::SimProcess process;
};

TEST(DirectCable, readAndWriteFromTheMenuAgainstTheSimulatedPanel) {
    SimulatedTarn panel("tarn6");
    ASSERT_FALSE(panel.process.ptyPath().empty());
    ShellFixture shell(1, [&](QSettings& settings) {
        settings.setValue("PortMap/Com2", QString::fromStdString(panel.process.ptyPath()));
    });
    Workspace& ws = shell.ws();
    shell.services->port().directSettings.port.portName.assign("Com2");

    ASSERT_TRUE(shell.enabled("read"));
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_TRUE(ws.directPortOpen);
    EXPECT_TRUE(shell.enabled("cancel")) << "a read runs";
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return shell.messages.contains("Odczytano dane centrali."); }))
        << shell.messages.join(" | ").toStdString();
    EXPECT_EQ(ws.transferState, TransferState::Idle);
    EXPECT_EQ(ws.deviceKind, kind::TarnV6) << "the panel's version replaces the starting template's";
    EXPECT_EQ(shell.window->modelIndicatorText(), "TarnV6");
    EXPECT_TRUE(ws.readFromPanel);
    EXPECT_EQ(ws.workImage.all()[5], '6');

    // Change a byte and write it back; a second read shows it in the panel.
    const std::size_t offset = 700;
    const uint8_t changed = static_cast<uint8_t>(ws.workImage.all()[offset] ^ 0x5A);
    ws.workImage.all()[offset] = changed;
    shell.messages.clear();
    ASSERT_TRUE(shell.window->trigger("write"));
    ASSERT_TRUE(ShellFixture::waitUntil(
        [&] { return ws.transferState == TransferState::Idle && !shell.messages.isEmpty(); }));
    EXPECT_TRUE(shell.messages.last().startsWith("Zapisano")) << shell.messages.join(" | ").toStdString();

    ws.workImage.all()[offset] = 0;
    ws.panelImage.all()[offset] = 0;
    shell.messages.clear();
    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return shell.messages.contains("Odczytano dane centrali."); }));
    EXPECT_EQ(ws.panelImage.all()[offset], changed);
}

TEST(DirectCable, cancelStopsAReadOfASilentPanel) {
    sim::SimProcess silent(PANLINK_SIM_PROGRAM, {"--device", "tarn4", "--silent"});
    silent.waitForPty();
    ShellFixture shell(1, [&](QSettings& settings) {
        settings.setValue("PortMap/Com2", QString::fromStdString(silent.ptyPath()));
    });
    shell.services->port().directSettings.port.portName.assign("Com2");
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_EQ(shell.ws().transferState, TransferState::ReadConfig);
    ASSERT_TRUE(shell.window->trigger("cancel"));
    EXPECT_EQ(shell.ws().transferState, TransferState::Idle);
    EXPECT_TRUE(shell.enabled("read"));
}

}  // namespace
}  // namespace panlink
