// The Gatra window through its real widgets, inside the program's main window, against the simulated module
// on the virtual wire and clock: "Moduł GSM" opens it, the module is identified and logged in, the top bar
// follows the status polls, fields are typed key by key, and the main window's Read, Write and Abort come to
// it.

#include "modules/gsm/ui/gatra_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "editors/ui/bound_controls.h"
#include "modules/gsm/gatra_frame.h"
#include "modules/gsm/ui/gatra_grid.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "sim/gatra_model.h"
#include "sim/virtual_wire.h"

namespace panlink {
namespace {

QApplication& widgetApplication() {
    static int argc = 1;
    static char name[] = "qt_gsm_test";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: destroying it among the test framework's statics is not safe.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Waits in real time: the main window shows a pending message from a timer of its own.
bool waitInRealTime(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

sim::GatraModel::Options gatraWithLogin(std::string login) {
    sim::GatraModel::Options options;
    options.variant = sim::GatraModel::Variant::Gatra;
    options.version = "4.09";
    options.loginCode = std::move(login);
    return options;
}

// The program, logged in as user 1, with a Gatra module on its direct cable; the engine runs on the virtual
// clock, the windows on Qt's event loop.
struct GatraOnTheCable {
    explicit GatraOnTheCable(sim::GatraModel::Options options)
        : module(std::move(options)), wire(clock, module) {
        widgetApplication();
        auto settings = openSettings(dir.filePath("panlink.ini"));
        settings->setValue("DataPath", dir.filePath("Dane"));
        services = std::make_unique<ShellServices>(std::move(settings), wire.hostPort(), clock);
        services->sounds().setMuted(true);
        services->setQuestionHook([](const std::string&, Buttons) { return Answer::No; });
        services->setMessageHook([this](MessageKind, const QString& text) { messages << text; });
        services->loadSettings();
        services->port().directSettings.port.portName.assign("Com2");
        services->logIn(1);
        StartOptions start;
        start.login = false;
        start.splash = false;
        window = std::make_unique<TForm1>(*services, start);
        window->resize(1366, 768);
        window->show();
        run([this] { return window->loggedIn(); }, 1000);
    }
    ~GatraOnTheCable() {
        window.reset();
        services.reset();
    }

    // Runs the virtual clock in small steps, with the windows' events between them, until the condition
    // holds or the virtual time is up.
    bool run(const std::function<bool()>& done, int limitMs = 60'000) {
        for (int elapsed = 0; !done() && elapsed < limitMs; elapsed += 10) {
            clock.advance(Millis(10));
            QCoreApplication::processEvents();
        }
        return done();
    }
    bool enabled(const char* id) {
        window->idlePass();
        return window->commandAction(id)->isEnabled();
    }
    TFormGatra* gatra() const {
        return qobject_cast<TFormGatra*>(services->openWindow(QStringLiteral("gatra")));
    }
    template <typename T>
    T* child(const char* name) const {
        return gatra()->findChild<T*>(QString::fromLatin1(name));
    }
    QString notice() const { return child<QLabel>("notice")->text(); }
    QString statusLine() const { return child<QLabel>("statusLine")->text(); }
    // Types into a field as the installer does: click, select what is there, type key by key.
    void typeInto(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    std::string moduleText(std::size_t offset, std::size_t size) const {
        return std::string(module.memory().begin() + static_cast<std::ptrdiff_t>(offset),
                           module.memory().begin() + static_cast<std::ptrdiff_t>(offset + size));
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    sim::GatraModel module;
    sim::VirtualWire wire;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<TForm1> window;
    QStringList messages;
};

TEST(GatraWindow, aRefusedLoginSaysSoUntilTheDwnlPasswordIsTypedThenReadAndWriteTheChangedBlock) {
    GatraOnTheCable f(gatraWithLogin("4321"));
    Workspace& ws = f.services->ws();
    ASSERT_TRUE(f.window->trigger("newGsm"));
    ASSERT_NE(f.gatra(), nullptr) << "\"Moduł GSM\" opens the module's window";
    EXPECT_EQ(ws.deviceKind, kind::Gsm);
    EXPECT_EQ(f.services->port().claimant(), Claimant::Gsm) << "the window holds the port";
    EXPECT_EQ(f.statusLine(), "Moduł: GSM - brak połączenia ");

    // The template's DWNL password is not the module's.
    ASSERT_TRUE(f.run([&] { return f.notice().contains("nie przyjął hasła"); }))
        << f.statusLine().toStdString() << " open " << ws.directPortOpen << " sent "
        << f.wire.sentByHost().size() << " got " << f.wire.sentByDevice().size() << " speed "
        << f.gatra()->link().lineSpeed();
    EXPECT_EQ(f.statusLine(), "Moduł: Gatra wersja: 4.09 - sprawdzam hasło komunikacji...");
    EXPECT_FALSE(f.enabled("read"));
    EXPECT_FALSE(f.enabled("write"));

    f.typeInto("haslo_dwnl", "4321");
    EXPECT_EQ(std::string(ws.workImage.all().begin() + 756, ws.workImage.all().begin() + 760), "4321");
    ASSERT_TRUE(f.run([&] { return f.gatra()->link().state().loggedIn; }));
    EXPECT_TRUE(f.statusLine().endsWith(" połączony ")) << f.statusLine().toStdString();
    EXPECT_TRUE(f.child<QLabel>("statusLine")->styleSheet().contains("#00ff00")) << "green once logged in";
    // The typed password is the installer's own data: no read comes over it unasked.
    EXPECT_TRUE(f.notice().contains("nie zostały odczytane z modułu")) << f.notice().toStdString();
    EXPECT_TRUE(f.enabled("read"));
    EXPECT_FALSE(f.enabled("online"));

    // The indicators follow the status polls.
    ASSERT_TRUE(f.run([&] { return !f.gatra()->link().indicators().gsmText.empty(); }, 10'000));
    f.gatra()->refreshStatus();
    const QString inputs = f.child<QLabel>("input1")->text();
    EXPECT_TRUE(inputs == "i" || inputs == "I" || inputs == "b") << inputs.toStdString();
    EXPECT_EQ(f.child<QLabel>("signalLevel")->text(),
              QString::number(f.gatra()->link().indicators().signalLevel));
    EXPECT_TRUE(f.child<QLabel>("gsmIndicator")->text().contains("GSM OK") ||
                f.child<QLabel>("gsmIndicator")->text().contains("GSM ??"));

    // "Odczyt" of the main window reads the module into the pages.
    f.module.memory()[576] = 0x48;
    f.module.memory()[577] = 0x60;
    f.module.memory()[578] = 0x1F;
    ASSERT_TRUE(f.window->trigger("read"));
    EXPECT_TRUE(f.enabled("cancel"));
    ASSERT_TRUE(f.run([&] { return f.notice() == "Odczytano dane modułu."; }));
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    f.gatra()->showPage("Gatra");
    EXPECT_EQ(f.child<QLineEdit>("centrum_sms")->text(), "48601");

    // A typed number is stored at once, highlighted, and "Zapis" sends only its block.
    // A letter has no place in a telephone number: the field refuses it at the keystroke.
    f.typeInto("centrum_sms", "4860x1234567");
    EXPECT_EQ(f.child<QLineEdit>("centrum_sms")->text(), "48601234567");
    EXPECT_EQ(f.child<QLineEdit>("centrum_sms")->palette().color(QPalette::Base), changedColour());
    EXPECT_EQ(ws.workImage.at(576), 0x48);
    EXPECT_EQ(ws.workImage.at(580), 0x56);
    EXPECT_EQ(ws.workImage.at(581), 0x7F);
    const int writesBefore = f.module.writes();
    ASSERT_TRUE(f.enabled("write"));
    ASSERT_TRUE(f.window->trigger("write"));
    ASSERT_TRUE(f.run([&] { return f.notice() == "Zapisano dane do modułu."; }));
    EXPECT_EQ(f.module.writes(), writesBefore + 1);
    EXPECT_EQ(f.module.memory()[581], 0x7F);
    EXPECT_EQ(f.module.memory()[582], 0xFF);
    f.gatra()->refreshView(View::Editor);
    EXPECT_NE(f.child<QLineEdit>("centrum_sms")->palette().color(QPalette::Base), changedColour());
}

TEST(GatraWindow, theModuleIsReadOnConnectingAndAbortAndClosingLetItGo) {
    GatraOnTheCable f(gatraWithLogin(""));
    Workspace& ws = f.services->ws();
    ASSERT_TRUE(f.window->trigger("newGsm"));
    ASSERT_NE(f.gatra(), nullptr);
    // The module's DWNL password is the template's, so the first login is accepted and the module read.
    std::copy_n(ws.workImage.all().begin() + 756, 6, f.module.memory().begin() + 756);
    f.module.memory()[600] = 0x12;
    ASSERT_TRUE(f.run([&] { return f.notice() == "Odczytano dane modułu."; }))
        << f.statusLine().toStdString();
    EXPECT_TRUE(f.statusLine().startsWith("Moduł: Gatra wersja: 4.09")) << f.statusLine().toStdString();
    EXPECT_EQ(ws.workImage.at(600), 0x12);
    EXPECT_EQ(f.gatra()->windowTitle(), "Moduł GSM - Gatra 4.09");

    // The line speed by the keyboard, and the backlight as an assistive technology toggles a button: the
    // checked button is what is stored.
    ASSERT_TRUE(f.gatra()->showPage("Gatra"));
    auto* slow = f.child<QRadioButton>("predkosc_rs232_0");
    ASSERT_NE(slow, nullptr);
    ASSERT_TRUE(slow->isChecked());
    slow->setFocus();
    QTest::keyClick(slow, Qt::Key_Right);
    EXPECT_TRUE(f.child<QRadioButton>("predkosc_rs232_1")->isChecked());
    EXPECT_EQ(ws.workImage.at(881) & 0x08, 0x08) << "9600 bps";
    EXPECT_EQ(ws.workImage.at(883) & 0x10, 0);
    f.child<QRadioButton>("podswietlenie_lcd_2")->setChecked(true);
    EXPECT_EQ(ws.workImage.at(881) & 0x03, 2) << "backlight \"stałe\"";

    // A notification cell: its letter key chooses, the space key and a double click step on.
    ASSERT_TRUE(f.gatra()->showPage("Powiadamianie"));
    auto* events = f.child<GatraGrid>("zdarzenia");
    ASSERT_NE(events, nullptr);
    const QRect cell = events->visualRect(events->model()->index(0, 0));
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(events, Qt::Key_C);
    EXPECT_EQ(ws.workImage.at(864) & 0x03, 1) << "input 1 violated, phone 1: \"c\"";
    EXPECT_EQ(events->item(0, 0)->text(), "c");
    QTest::keyClick(events, Qt::Key_Space);
    EXPECT_EQ(ws.workImage.at(864) & 0x03, 3) << "after \"c\" the cell is empty";
    QTest::mouseDClick(events->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(events->item(0, 0)->text(), "v");
    EXPECT_EQ(events->item(0, 0)->background().color(), changedColour());

    // "Przerwij transmisję" stops a read the window started.
    ASSERT_TRUE(f.window->trigger("read"));
    f.run([&] { return f.gatra()->link().state().readCursor > 3; });
    ASSERT_TRUE(f.window->trigger("cancel"));
    EXPECT_FALSE(f.gatra()->link().busy());
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.notice(), "Przerwano transmisję.");

    // A module of another memory size answering during a read stops it, says so, and its pages come.
    ASSERT_TRUE(f.window->trigger("read"));
    f.run([&] { return f.gatra()->link().state().readCursor > 3; });
    f.gatra()->link().receiveCharacters(
        gsm::encodeGatraFrame(std::vector<uint8_t>{0x80, '1', '.', '0', '8'}));
    EXPECT_EQ(f.notice(), "Przerwano transmisję: zgłosił się moduł w innej wersji (1.08).");
    EXPECT_EQ(ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.gatra()->pages()->tabText(0), "Gatra S1");
    EXPECT_TRUE(waitInRealTime([&] { return f.messages.contains(f.notice()); }))
        << f.messages.join(" | ").toStdString();

    // Closed, the window gives the port and the commands back.
    // As the installer closes it: the frame's close button.
    QWidget* frame = f.gatra()->parentWidget();
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(frame), nullptr) << "a window of the work area";
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.gatra(), nullptr);
    EXPECT_EQ(f.services->port().claimant(), Claimant::None);
    EXPECT_FALSE(f.enabled("read"));
    ASSERT_TRUE(f.enabled("editor"));
    ASSERT_TRUE(f.window->trigger("editor")) << "\"Dane\" opens it again";
    EXPECT_NE(f.gatra(), nullptr);
}

// The "NO" edition chooses the test transmission period from a list of timer periods; a period the list
// does not hold is shown as an entry of its own.
TEST(GatraWindow, theNorwegianEditionChoosesTheTestPeriodFromTheTimerList) {
    GatraOnTheCable f(gatraWithLogin("4321"));
    Workspace& ws = f.services->ws();
    ws.edition.code = "NO";
    ASSERT_TRUE(f.window->trigger("newGsm"));
    ws.workImage.at(916) = 0x01;
    ws.workImage.at(917) = 0x02;
    ws.workImage.at(918) = 0x03;
    ASSERT_TRUE(f.gatra()->showPage("Powiadamianie"));
    auto* period = f.child<QComboBox>("okres_tr_test");
    ASSERT_NE(period, nullptr);
    ASSERT_EQ(period->count(), 8);
    EXPECT_EQ(period->itemText(1), "1: 3  timer");
    EXPECT_EQ(period->currentText(), "01 dni 02 godz. 03 min.");
    period->setFocus();
    QTest::keyClick(period, Qt::Key_Home);
    QTest::keyClick(period, Qt::Key_Down);
    EXPECT_EQ(ws.workImage.at(916), 0x00);
    EXPECT_EQ(ws.workImage.at(917), 0x02);
    EXPECT_EQ(ws.workImage.at(918), 0x59) << "\"1: 3  timer\" is stored as 000259";
    EXPECT_EQ(period->count(), 7) << "the period of its own is gone with the choice";
}

}  // namespace
}  // namespace panlink
