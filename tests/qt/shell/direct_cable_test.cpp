#include <gtest/gtest.h>

#include "core/virtual_clock.h"
#include "sim/process/sim_process.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

// A Tarn 6 on the virtual wire: the panel, the line and the transfers run on the test's clock, in the test's
// process, so a whole read and write from the menu takes a fraction of a second.
struct VirtualTarn {
    VirtualScheduler clock;
    sim::TarnModel tarn{6};
    sim::VirtualWire wire{clock, tarn, 7};
};

TEST(DirectCable, readAndWriteFromTheMenuAgainstTheSimulatedPanel) {
    VirtualTarn panel;
    ShellFixture shell(panel.wire.hostPort(), panel.clock);
    Workspace& ws = shell.ws();
    shell.services->port().directSettings.port.portName.assign("Com1");
    const auto finished = [&](const char* text) {
        return ShellFixture::runVirtual(panel.clock, [&] {
            return ws.transferState() == TransferState::Idle && shell.messages.contains(QString::fromUtf8(text));
        });
    };

    ASSERT_TRUE(shell.enabled("read"));
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_TRUE(ws.directPortOpen) << shell.messages.join(" | ").toStdString();
    EXPECT_TRUE(shell.enabled("cancel")) << "a read runs";
    EXPECT_FALSE(shell.enabled("write")) << "and nothing else starts meanwhile";
    ASSERT_TRUE(finished("Odczytano dane centrali.")) << shell.messages.join(" | ").toStdString();
    EXPECT_EQ(ws.deviceKind, kind::TarnV6) << "the panel's version replaces the starting template's";
    EXPECT_EQ(shell.window->modelIndicatorText(), "TarnV6");
    EXPECT_TRUE(ws.readFromPanel);
    EXPECT_EQ(ws.workImage.all()[5], '6');
    EXPECT_TRUE(std::equal(ws.panelImage.all().begin(), ws.panelImage.all().begin() + 1024,
                           panel.tarn.image().all().begin()));

    // Change a byte and write it back: the panel holds it, and a second read brings it back.
    const std::size_t offset = 700;
    const uint8_t changed = static_cast<uint8_t>(ws.workImage.all()[offset] ^ 0x5A);
    ws.workImage.all()[offset] = changed;
    shell.messages.clear();
    ASSERT_TRUE(shell.window->trigger("write"));
    ASSERT_TRUE(ShellFixture::runVirtual(panel.clock, [&] {
        return ws.transferState() == TransferState::Idle && !shell.messages.isEmpty();
    }));
    EXPECT_TRUE(shell.messages.last().startsWith("Zapisano")) << shell.messages.join(" | ").toStdString();
    EXPECT_EQ(panel.tarn.image().all()[offset], changed);

    ws.workImage.all()[offset] = 0;
    ws.panelImage.all()[offset] = 0;
    shell.messages.clear();
    ASSERT_TRUE(shell.window->trigger("read"));
    ASSERT_TRUE(finished("Odczytano dane centrali."));
    EXPECT_EQ(ws.panelImage.all()[offset], changed);
    EXPECT_EQ(ws.workImage.all()[offset], changed);
}

// The one test of the menu's transfers over a real pseudo-terminal against panlink-sim: a silent panel's
// read is cancelled.
TEST(DirectCable, cancelStopsAReadOfASilentPanel) {
    sim::SimProcess silent(PANLINK_SIM_PROGRAM, {"--device", "tarn4", "--silent"});
    silent.waitForPty();
    ShellFixture shell(1, [&](QSettings& settings) {
        settings.setValue("PortMap/Com2", QString::fromStdString(silent.ptyPath()));
    });
    shell.services->port().directSettings.port.portName.assign("Com2");
    ASSERT_TRUE(shell.window->trigger("read"));
    EXPECT_EQ(shell.ws().transferState(), TransferState::ReadConfig);
    ASSERT_TRUE(shell.window->trigger("cancel"));
    EXPECT_EQ(shell.ws().transferState(), TransferState::Idle);
    EXPECT_TRUE(shell.enabled("read"));
}

}  // namespace
}  // namespace panlink
