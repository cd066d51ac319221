#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_file_open.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/single_instance.h"
#include "shell/ui/window_positions.h"
#include "tests/qt/link/pty_pair.h"
#include "tests/qt/shell/shell_fixture.h"
#include "users/user_table.h"

namespace panlink {
namespace {

using testing::ShellFixture;
namespace right = users::right;

TEST(MainWindow, rightsEnableAndDisableTheCommands) {
    ShellFixture shell(2, [](QSettings&) {});
    Workspace& ws = shell.ws();
    ws.userRights = 0;
    for (const char* id : {"read", "write", "readEvents", "save", "saveAs", "portSettings"})
        EXPECT_FALSE(shell.enabled(id)) << id << " without rights";

    ws.userRights = right::kRead | right::kSave | right::kPorts;
    EXPECT_TRUE(shell.enabled("read"));
    EXPECT_FALSE(shell.enabled("write")) << "writing needs its own right";
    EXPECT_TRUE(shell.enabled("saveAs"));
    EXPECT_FALSE(shell.enabled("save")) << "no current file yet";
    ws.currentFileName = "sklep.CT4";
    EXPECT_TRUE(shell.enabled("save"));
    EXPECT_TRUE(shell.enabled("portSettings"));

    // A transfer running: reads, port settings and the new-device items wait, cancel is offered.
    ws.userRights = right::kAll;
    ws.setTransferState(TransferState::ReadConfig);
    EXPECT_FALSE(shell.enabled("read"));
    EXPECT_FALSE(shell.enabled("portSettings"));
    EXPECT_TRUE(shell.enabled("cancel"));
    ws.setTransferState(TransferState::LcdRead);
    EXPECT_FALSE(shell.enabled("cancel"));
    ws.setTransferState(TransferState::Idle);
    EXPECT_FALSE(shell.enabled("cancel"));

    // The GSM module has no events, and its window is its editor.
    ws.deviceKind = kind::Gsm;
    EXPECT_FALSE(shell.enabled("readEvents"));
    EXPECT_FALSE(shell.enabled("rs232"));
    EXPECT_TRUE(shell.enabled("editor"));
    ws.deviceKind = kind::RadioBase;
    EXPECT_TRUE(shell.enabled("editor"));
    // The module tools are built.
    EXPECT_TRUE(shell.enabled("newReceiver"));
    EXPECT_TRUE(shell.enabled("newRadioBase"));
    // A user without the save right cannot write a file even by calling the command.
    ws.deviceKind = kind::TarnV4;
    ws.userRights = right::kRead;
    EXPECT_FALSE(shell.window->trigger("saveAs"));
}

// A port that cannot be opened at the start still leaves the direct line's response interval set.
TEST(MainWindow, theResponseIntervalIsSetAtStartAlsoWhenThePortStaysClosed) {
    ShellFixture shell(1, ShellFixture::mapPort("Com2", "/nonexistent/panlink-port"));
    EXPECT_FALSE(shell.services->port().isOpen());
    EXPECT_EQ(shell.services->port().responseTimer().interval(), Millis(2000));
}

// A hovered command's status tip shows on the hint line; the port and model panels stay in view.
TEST(MainWindow, statusTipsShowOnTheHintLineBesideThePanels) {
    ShellFixture shell(1, [](QSettings&) {});
    QAction* exit = shell.window->commandAction("exit");
    ASSERT_NE(exit, nullptr);
    auto* hint = shell.window->findChild<QLabel*>(QStringLiteral("hintLine"));
    auto* port = shell.window->findChild<QLabel*>(QStringLiteral("portIndicator"));
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->isVisible());
    // What a toolbar button or menu item does on hover.
    exit->showStatusText(shell.window.get());
    EXPECT_EQ(hint->text(), QStringLiteral("Wyjście z programu"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(port->isVisible());
    EXPECT_TRUE(shell.window->statusBar()->currentMessage().isEmpty());
}

// The shell never leaves a port without hanging up: the port indicator's click, the port settings and the
// switch to the modem each send "ATH" on the open line before it closes.
TEST(MainWindow, theShellHangsUpBeforeClosingEitherPort) {
    testing::PtyPair direct;
    testing::PtyPair modem;
    ASSERT_FALSE(direct.slavePath().empty());
    ShellFixture shell(1, [&](QSettings& settings) {
        settings.setValue("PortMap/Com2", QString::fromStdString(direct.slavePath()));
        settings.setValue("PortMap/Com7", QString::fromStdString(modem.slavePath()));
    });
    Workspace& ws = shell.ws();
    shell.services->port().directSettings.port.portName.assign("Com2");
    shell.useSimulatedModem("Com7");
    ASSERT_TRUE(shell.window->trigger("rs232"));
    ASSERT_TRUE(ws.directPortOpen);

    auto* indicator = shell.window->findChild<QLabel*>(QStringLiteral("portIndicator"));
    ASSERT_NE(indicator, nullptr);
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_EQ(direct.read(4), "ATH\r");
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return !ws.directPortOpen; }));
    QTest::mouseClick(indicator, Qt::LeftButton);
    ASSERT_TRUE(ws.directPortOpen) << "a click on the grey indicator opens the port";

    ASSERT_TRUE(shell.window->trigger("portSettings"));
    EXPECT_EQ(direct.read(4), "ATH\r");
    TFormConfig* dialog = nullptr;
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return (dialog = shell.window->findChild<TFormConfig*>()); }));
    EXPECT_FALSE(ws.directPortOpen) << "the ports are closed while the dialog shows";
    dialog->reject();
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return ws.directPortOpen; })) << "and the open one comes back";

    ASSERT_TRUE(shell.window->trigger("modem"));
    EXPECT_EQ(direct.read(4), "ATH\r");
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return ws.modemPortOpen; }));
    EXPECT_FALSE(ws.directPortOpen);
    EXPECT_TRUE(modem.read(2).starts_with("AT")) << "the modem procedure starts on the modem port";
}

// A "DING" that cannot be heard (no audio back end, no device) is the system's beep instead; the other sounds
// and a muted player stay silent.
TEST(SoundPlayer, aDingThatCannotPlayBeepsInstead) {
    testing::widgetApplication();
    QTemporaryDir noBackEnd;
    SoundPlayer player;
    player.setBackEndFolder(noBackEnd.path());
    int beeps = 0;
    player.setBeeper([&] { ++beeps; });
    player.play(Sound::Ring);
    EXPECT_EQ(beeps, 0);
    player.play(Sound::Ding);
    EXPECT_EQ(beeps, 1);
    player.setMuted(true);
    player.play(Sound::Ding);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(player.playedCount(Sound::Ding), 2);
}

TEST(MainWindow, recentFilesKeepSixExistingOnesNewestFirst) {
    ShellFixture shell;
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        const QString path = shell.dir.filePath(QStringLiteral("Dane/plik%1.CT4").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        paths << path;
    }
    for (int i = 0; i < 4; ++i)
        shell.services->addRecent(paths[i]);
    EXPECT_EQ(shell.window->recentFileActions().size(), 4) << "four files, four items";
    EXPECT_EQ(shell.window->recentFileActions()[0]->text(), "&1 : plik3.CT4");
    EXPECT_EQ(shell.window->recentFileActions()[0]->toolTip(), paths[3]);

    shell.services->addRecent(paths[1]);  // a duplicate moves to the front
    EXPECT_EQ(shell.services->recentFiles(), (QStringList{paths[1], paths[3], paths[2], paths[0]}));
    QFile::remove(paths[2]);  // a vanished file goes at the next addition
    for (int i = 4; i < 8; ++i)
        shell.services->addRecent(paths[i]);
    EXPECT_EQ(shell.services->recentFiles(),
              (QStringList{paths[7], paths[6], paths[5], paths[4], paths[1], paths[3]}));
    EXPECT_EQ(shell.window->recentFileActions().size(), 6);
    // Stored as "f1".."f6".
    EXPECT_EQ(shell.services->settings().value("f1").toString(), paths[7]);
    EXPECT_EQ(shell.services->settings().value("f6").toString(), paths[3]);
}

TEST(WindowPositions, restoreRule) {
    const QSize desktop(1366, 768);
    const QSize current(400, 300);
    struct Case {
        const char* what;
        QRect stored;
        bool resizable;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"kept as stored", QRect(100, 50, 500, 400), true, QRect(100, 50, 500, 400)},
        {"size only for resizable windows", QRect(100, 50, 500, 400), false, QRect(100, 50, 400, 300)},
        {"top too low is centred", QRect(10, 744, 500, 400), true, QRect(10, (768 - 400) / 2, 500, 400)},
        {"top at the limit stays", QRect(10, 743, 500, 400), true, QRect(10, 743, 500, 400)},
        {"left too far is centred", QRect(1400, 20, 500, 400), true, QRect((1366 - 500) / 2, 20, 500, 400)},
        {"taller than the desktop goes to 0", QRect(10, 900, 500, 800), true, QRect(10, 0, 500, 800)},
    };
    for (const Case& c : cases) {
        const auto restored =
            restoredWindowGeometry(encodeWindowPosition(c.stored), current, desktop, c.resizable);
        EXPECT_EQ(restored, c.expected) << c.what;
    }
    EXPECT_FALSE(restoredWindowGeometry(QByteArray(16, '\0'), current, desktop, true))
        << "all zeros are ignored";
    EXPECT_FALSE(restoredWindowGeometry(QByteArray(15, '\1'), current, desktop, true));
    // Four little-endian numbers: top, left, width, height.
    const QByteArray bytes = encodeWindowPosition(QRect(2, 1, 3, 4));
    EXPECT_EQ(bytes, QByteArray::fromHex("01000000020000000300000004000000"));
}

TEST(MainWindow, exitAsksAndOffersToSaveWhatWouldBeLost) {
    ShellFixture shell;
    Workspace& ws = shell.ws();
    // No to the exit question keeps the program.
    shell.answers = {Answer::No};
    EXPECT_FALSE(shell.window->exitQuestions());
    ASSERT_EQ(shell.questions.size(), 1u);
    EXPECT_EQ(shell.questions[0], "Czy na pewno chcesz zamknąć program  panlink? \r");

    // A read that was never saved: offered, and a save-as that is abandoned keeps the program.
    shell.questions.clear();
    ws.readFromPanel = true;
    shell.answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(shell.window->exitQuestions()) << "No to saving the read lets the program end";
    ASSERT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.questions[1], "Zapisać odczytane dane na dysku? ");

    // Unsaved changes of a file: Cancel keeps the program, No lets it go.
    shell.questions.clear();
    ws.readFromPanel = false;
    ws.currentFileName = "sklep.CT4";
    ASSERT_EQ(saveDataFile(ws), WriteStatus::Ok);
    ws.workImage.all()[300] ^= 0xFF;
    shell.answers = {Answer::Yes, Answer::Cancel};
    EXPECT_FALSE(shell.window->exitQuestions());
    ASSERT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.questions[1], "Zapisać zmiany do pliku \"sklep.CT4\"?");
    shell.answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(shell.window->exitQuestions());

    // While a modem session is open the program does not ask at all.
    shell.questions.clear();
    ws.setTransferState(TransferState::ModemReady);
    EXPECT_FALSE(shell.window->exitQuestions());
    EXPECT_TRUE(shell.questions.empty());
    ws.setTransferState(TransferState::Idle);
}

TEST(SingleInstance, aSecondStartWithTheSameSettingsIsRefused) {
    QTemporaryDir dir;
    const QString settings = dir.filePath("panlink.ini");
    SingleInstance first(settings);
    ASSERT_TRUE(first.acquired());
    EXPECT_FALSE(SingleInstance(settings).acquired());
    EXPECT_TRUE(SingleInstance(dir.filePath("inne.ini")).acquired()) << "other settings run side by side";
    EXPECT_EQ(alreadyRunningText("panlink", "PL"), "Program \"panlink\" jest już uruchomiony");
}

TEST(MainWindow, startsWithTheTarnFourTemplateAndLogsTheFileCount) {
    ShellFixture shell;
    EXPECT_EQ(shell.ws().deviceKind, kind::TarnV4);
    EXPECT_EQ(shell.window->modelIndicatorText(), "TarnV4");
    EXPECT_TRUE(shell.services->trace().contains("File List count: 0"));
}

}  // namespace
}  // namespace panlink
