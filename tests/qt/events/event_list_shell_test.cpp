// "Odczyt zdarzeń" and "Zdarzenia" from the main window, against a Tarn served by panlink-sim.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "events/ui/event_windows.h"
#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

TFormEV* openList(ShellFixture& shell) {
    for (QMdiSubWindow* sub : shell.window->mdiArea()->subWindowList()) {
        if (auto* list = qobject_cast<TFormEV*>(sub->widget()))
            return list;
    }
    return nullptr;
}

TEST(EventListShell, eventReadAsksForADataFileFirstThenFillsTheList) {
    sim::SimProcess panel(PANLINK_SIM_PROGRAM, {"--device", "tarn4"});
    panel.waitForPty();
    ASSERT_FALSE(panel.ptyPath().empty());
    ShellFixture shell(1, [&](QSettings& settings) {
        settings.setValue("PortMap/Com2", QString::fromStdString(panel.ptyPath()));
    });
    Workspace& ws = shell.ws();
    shell.services->port().directSettings.port.portName.assign("Com2");

    // Without a data file the read asks to save first; cancelling leaves everything as it was.
    ASSERT_TRUE(ws.currentFileName.empty());
    ASSERT_TRUE(shell.enabled("readEvents"));
    shell.answers = {Answer::Cancel};
    shell.window->trigger("readEvents");
    // The question is answered as a person would: later, from the event loop.
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return !shell.questions.empty(); }));
    EXPECT_EQ(shell.questions,
              std::vector<std::string>{"Przed odczytem zdarzeń zapisz dane centrali na dysku!"});
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    EXPECT_EQ(openList(shell), nullptr);

    shell.window->saveAs(shell.dir.filePath("Dane/sklep"));
    ASSERT_FALSE(ws.currentFileName.empty());
    shell.questions.clear();
    ASSERT_TRUE(shell.window->trigger("readEvents"));
    EXPECT_TRUE(shell.questions.empty());
    TFormEV* list = openList(shell);
    ASSERT_NE(list, nullptr) << "the list opens before the read";
    ASSERT_TRUE(ShellFixture::waitUntil([&] {
        return shell.messages.contains("Odczytano listę zdarzeń centrali.");
    })) << shell.messages.join(" | ").toStdString();
    // The mark of a new file and the simulated panel's five events, newest first.
    EXPECT_EQ(list->log().size(), 6u);
    EXPECT_TRUE(list->model().isMark(5));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Lista zdarzeń : wszystkie zdarzenia"));

    // "Zdarzenia" brings the same window forward rather than a second one (the Tarn editor opened by itself
    // beside it).
    ASSERT_TRUE(shell.window->trigger("events"));
    int lists = 0;
    for (QMdiSubWindow* sub : shell.window->mdiArea()->subWindowList())
        lists += qobject_cast<TFormEV*>(sub->widget()) != nullptr ? 1 : 0;
    EXPECT_EQ(lists, 1);
}

}  // namespace
}  // namespace panlink
