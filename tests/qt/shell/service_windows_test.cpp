// The shell's service windows driven through their widgets: the file choice window, the configuration
// dialog's port choice by keyboard and assistive technology, the modem test of the details dialog against
// panlink-sim's modem, and the diagnostics window's block page and tools.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "core/definition_file.h"
#include "core/service_tools.h"
#include "modem/ui/modem_details_dialog.h"
#include "modem/ui/modem_window.h"
#include "shell/ui/config_dialog.h"
#include "shell/ui/diagnostics_window.h"
#include "shell/ui/file_choice_dialog.h"
#include "shell/ui/window_positions.h"
#include "sim/process/sim_process.h"
#include "tests/qt/shell/shell_fixture.h"

namespace panlink {
namespace {

using testing::ShellFixture;

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The window lists what it is given, sized to it; with nothing to choose it is one row high and
// offers nothing to open.
TEST(FileChoiceWindow, anEmptyListIsOneRowHighAndOpensNothing) {
    testing::widgetApplication();
    TFormIdList full(QStringLiteral("Odebrano zgłoszenie centrali:"),
                     {QStringLiteral("sklep"), QStringLiteral("szkoła"), QStringLiteral("żabka")});
    TFormIdList empty(QStringLiteral("Odebrano zgłoszenie urządzenia"), {});
    EXPECT_EQ(full.list()->currentRow(), 0);
    EXPECT_LT(empty.list()->height(), full.list()->height());
    EXPECT_LT(empty.list()->height(), 2 * empty.list()->fontMetrics().height() + 8);
    EXPECT_FALSE(empty.findChild<QPushButton*>(QStringLiteral("otworz"))->isEnabled());
    EXPECT_EQ(empty.findChild<QLabel*>()->text(), QStringLiteral("Odebrano zgłoszenie urządzenia"));
}

// The port is the checked button, however it was checked.
TEST(ConfigDialog, aPortChosenByKeyboardOrAssistiveTechnologyIsTaken) {
    ShellFixture shell;
    TFormConfig dialog(*shell.services, shell.window.get());
    dialog.show();
    auto buttons = dialog.pages()->widget(0)->findChildren<QRadioButton*>();
    QRadioButton* com3 = nullptr;
    QRadioButton* com4 = nullptr;
    for (QRadioButton* button : buttons) {
        if (button->text() == QStringLiteral("Com &3"))
            com3 = button;
        if (button->text() == QStringLiteral("Com &4"))
            com4 = button;
    }
    ASSERT_NE(com3, nullptr);
    ASSERT_NE(com4, nullptr);
    com3->toggle();  // an accessibility toggle: no click
    EXPECT_EQ(shell.services->port().directSettings.port.portName.text(), "Com3");
    com4->setChecked(true);  // what the arrow keys do
    EXPECT_EQ(shell.services->port().directSettings.port.portName.text(), "Com4");
}

// "Testuj" of the modem details initialises the real modem with the record the dialog shows, keeps
// that record for the test's life, and closing the modem window ends the test: hung up, port closed, and
// the procedure no longer holds the record.
TEST(ConfigDialog, theModemTestRunsOnItsOwnRecordAndEndsClosed) {
    sim::SimProcess modem(PANLINK_SIM_PROGRAM, {"--modem", "--panel", "tarn4@5550100"});
    ASSERT_FALSE(modem.waitForPty().empty());
    ShellFixture shell(1, ShellFixture::mapPort("Com5", modem.ptyPath()));
    shell.useSimulatedModem("Com5");
    Workspace& ws = shell.ws();
    shell.services->port().close();
    TFormConfig dialog(*shell.services, shell.window.get());
    dialog.show();
    dialog.pages()->setCurrentIndex(1);
    QPushButton* details = nullptr;
    for (QPushButton* button : dialog.pages()->widget(1)->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Szczegóły"))
            details = button;
    }
    ASSERT_NE(details, nullptr);

    bool sawReady = false;
    bool minimiseOffered = false;  // while the test runs, hiding the window is never offered
    bool portOpenDuringTest = false;
    // The details dialog and the test wait in no loop of their own: choose the Orvex type (port 5), press
    // "Testuj" and, once the modem is ready, close the modem window.
    QTest::mouseClick(details, Qt::LeftButton);
    auto* detailsDialog = dialog.findChild<ModemDetailsDialog*>();
    ASSERT_NE(detailsDialog, nullptr);
    detailsDialog->typeList()->setCurrentRow(0);
    auto* watch = new QTimer(detailsDialog);
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        TFormModProc* window =
            shell.services->modemWindow().isVisible() ? &shell.services->modemWindow() : nullptr;
        if (window == nullptr)
            return;
        minimiseOffered = minimiseOffered || window->minimiseButton()->isVisible();
        if (!window->okButton()->isVisible())
            return;
        watch->stop();
        sawReady = true;
        portOpenDuringTest = ws.modemPortOpen;
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
    });
    watch->start(50);
    QTest::mouseClick(detailsDialog->testButton(), Qt::LeftButton);
    ASSERT_TRUE(ShellFixture::waitUntil([&] { return sawReady; }));
    detailsDialog->reject();

    EXPECT_TRUE(sawReady);
    EXPECT_TRUE(portOpenDuringTest);
    EXPECT_FALSE(minimiseOffered);
    // The hang-up takes its time on the line; the port closes after it.
    EXPECT_TRUE(ShellFixture::waitUntil([&] { return !ws.modemPortOpen; }));
    EXPECT_FALSE(shell.services->port().isOpen());
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    EXPECT_FALSE(shell.services->modem().isTest());
    // The procedure's title no longer reads the record that went with the test.
    EXPECT_EQ(shell.services->modem().titleLine(), "MODEM: ");
}

// the block page tries the session write's choice of ranges.
TEST(DiagnosticsWindow, theBlockPageChoosesTheWritesRangesAsTheSessionWriteDoes) {
    ShellFixture shell;
    auto* diagnostics = qobject_cast<TFormDiag*>(shell.services->showWindow(QStringLiteral("diagnostics")));
    ASSERT_NE(diagnostics, nullptr);
    diagnostics->show();
    diagnostics->pages()->setCurrentIndex(2);
    QTableWidget* blocks = diagnostics->blockGrid();
    blocks->setFocus();
    for (int unit : {3, 4, 6}) {
        blocks->setCurrentCell(unit / 8, unit % 8);
        QTest::keyClick(blocks, Qt::Key_Space);
    }
    QTest::mouseClick(diagnostics->findChild<QPushButton*>(QStringLiteral("blocksTest")), Qt::LeftButton);
    EXPECT_EQ(diagnostics->blockResult()->text(), QStringLiteral("NB=3 WB=2\n1: 33% 2: 50% 4: 50% 8: 30%"));
    QTest::mouseClick(diagnostics->findChild<QPushButton*>(QStringLiteral("blocksNext")), Qt::LeftButton);
    EXPECT_EQ(diagnostics->blockResult()->text(), QStringLiteral("Brak zmienionych bloków."));
    diagnostics->close();
}

// the file tools work on the program folder's files and report in the window; the Vela erasure
// waits for a session with a Vela.
TEST(DiagnosticsWindow, theToolsConvertListingsAndImages) {
    ShellFixture shell;
    Workspace& ws = shell.ws();
    const std::filesystem::path folder = std::filesystem::path(shell.dir.path().toStdString()) / "program";
    std::filesystem::create_directories(folder);
    ws.programFolder = folder;
    const std::string listing = "    1  $0000  WersjaROM:  ds   6\n    2  $00F0  Alfa:  ds 2\n    3  $0010  Beta:  ds 1\n";
    writeFile(folder / "tarn9.dfd", listing);
    writeFile(folder / "vela.lst", listing);
    writeFile(folder / "klv.bin", std::string("\x01\xAB", 2));

    auto* diagnostics = qobject_cast<TFormDiag*>(shell.services->showWindow(QStringLiteral("diagnostics")));
    ASSERT_NE(diagnostics, nullptr);
    diagnostics->show();
    diagnostics->pages()->setCurrentIndex(3);
    EXPECT_FALSE(diagnostics->toolButton(QStringLiteral("Kasuj zdarzenia w Vela"))->isEnabled());

    diagnostics->toolFileEdit()->setText(QStringLiteral("tarn9.dfd"));
    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("dfd->dfc")), Qt::LeftButton);
    EXPECT_EQ(diagnostics->toolFileEdit()->text(), QStringLiteral("OK"));
    const auto definitionFile = readSmallFile(folder / "tarn9.dfc");
    ASSERT_TRUE(definitionFile);
    EXPECT_EQ(decodeDefinitionFile(*definitionFile).substr(0, 20), listing.substr(0, 20));

    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("Read Vela lst")), Qt::LeftButton);
    EXPECT_EQ(diagnostics->toolResult()->text(), QStringLiteral("Velav0 ok!"));
    const auto source = readSmallFile(folder / "vela.lst#");
    ASSERT_TRUE(source);
    EXPECT_NE(source->find("{\"Alfa\", 240, 2},"), std::string::npos);
    EXPECT_NE(source->find("{\"Beta\", 272, 1},"), std::string::npos);  // raised over the page

    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("Read Vela kl")), Qt::LeftButton);
    EXPECT_EQ(readSmallFile(folder / "klv.txt"), std::optional<std::string>("$01,$AB,\r\n"));

    ws.workImage.at(0) = 0x5A;
    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("SaveBin")), Qt::LeftButton);
    const auto raw = readSmallFile(folder / "Data.BIN");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), kImageSize);
    EXPECT_EQ(static_cast<uint8_t>((*raw)[0]), 0x5A);
    EXPECT_EQ(readSmallFile(folder / "BinData.BIN")->substr(0, 4), "$5A,");

    // "read Mira bin" takes a chosen raw image into both images; "pc->ca" copies the working one over.
    std::string image(kImageSize, '\x11');
    writeFile(folder / "mira.bin", image);
    diagnostics->chooseFile = [&](const QString&) { return QString::fromStdString((folder / "mira.bin").string()); };
    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("read Mira bin")), Qt::LeftButton);
    EXPECT_EQ(ws.workImage.at(5), 0x11);
    EXPECT_EQ(ws.panelImage.at(5), 0x11);
    ws.workImage.at(5) = 0x22;
    QTest::mouseClick(diagnostics->toolButton(QStringLiteral("pc->ca")), Qt::LeftButton);
    EXPECT_EQ(ws.panelImage.at(5), 0x22);
    diagnostics->close();
}

}  // namespace
}  // namespace panlink

namespace panlink {
namespace {

// A window saved and restored run after run stays where it was, with its frame.
TEST(WindowPositions, aRestoredWindowStaysWhereItWasSaved) {
    testing::widgetApplication();
    QTemporaryDir dir;
    QSettings settings(dir.filePath("pos.ini"), QSettings::IniFormat);
    QPoint previous;
    for (int run = 0; run < 3; ++run) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Dane"));
        window.resize(400, 300);
        window.move(120, 90);
        restoreWindowPosition(settings, window, true);
        window.show();
        QCoreApplication::processEvents();
        if (run > 0) {
            EXPECT_EQ(window.pos(), previous) << run;
        }
        previous = window.pos();
        saveWindowPosition(settings, window);
    }
}

}  // namespace
}  // namespace panlink
