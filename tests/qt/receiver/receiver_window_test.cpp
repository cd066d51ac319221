// The receiver window through its real widgets, inside the program's main window, against the simulated
// Radex receiver on the virtual wire and clock: the remotes are read, renamed and given other channels key by
// key, a remote is taught through "Nowy pilot", another deleted with the Delete key, and only the entries that
// changed are written; the channel times are typed and written; the name list is kept on closing.

#include "modules/receiver/ui/receiver_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "modules/receiver/ui/new_remote_dialog.h"
#include "modules/receiver/ui/remote_list_model.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "sim/radex_model.h"
#include "sim/virtual_wire.h"

namespace panlink {
namespace {

// Builds one QApplication for the whole test process on the first call and never deletes it. argc
// and argv are static because QApplication keeps references to them, so they must outlive the
// application.
QApplication& widgetApplication() {
    static int argc = 1;
    static char name[] = "qt_receiver_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Serial that the simulated receiver reports for the remote pressed while teaching. The first test
// expects it in entry 5 and in the kept name list as "Furtka".
constexpr uint32_t kTaughtSerial = 70123;

// A four-channel Radex with the given number of remotes. Its teach press carries kTaughtSerial,
// which the "Nowy pilot" step waits for on the virtual clock.
sim::RadexModel::Options receiverWith(int remotes) {
    sim::RadexModel::Options options;
    options.channels = 4;
    options.remotes = remotes;
    options.teach = sim::RadexModel::Options::Press{kTaughtSerial, Millis(30'000)};
    return options;
}

struct ReceiverOnTheCable {
    // The wire is built on the clock and the device, so it must come after them in the member
    // list; members initialise in declaration order. Settings, the data path and the name list all
    // go into the temporary folder.
    explicit ReceiverOnTheCable(sim::RadexModel::Options options) : device(options), wire(clock, device) {
        widgetApplication();
        auto settings = openSettings(dir.filePath("panlink.ini"));
        settings->setValue("DataPath", dir.filePath("Dane"));
        services = std::make_unique<ShellServices>(std::move(settings), wire.hostPort(), clock);
        services->sounds().setMuted(true);
        // Records each question's text and answers with whatever `answer` holds at that moment, so
        // a test may change the answer before it triggers a question.
        services->setQuestionHook([this](const std::string& text, Buttons) {
            questions.push_back(text);
            return answer;
        });
        services->setMessageHook([this](MessageKind, const QString& text) { messages << text; });
        services->loadSettings();
        // Set after loadSettings so it overrides any port name the settings brought.
        services->port().directSettings.port.portName.assign("Com2");
        services->logIn(1);
        // The name list lies in the program's folder: the test's own.
        services->ws().programFolder = dir.path().toStdString();
        StartOptions start;
        start.login = false;
        start.splash = false;
        window = std::make_unique<TForm1>(*services, start);
        window->resize(1366, 768);
        window->show();
        // Steps the virtual clock until the window reports a login, giving up after 1000 ms of
        // virtual time.
        run([this] { return window->loggedIn(); }, 1000);
    }
    // Tears down the window before the services it was built on. Both go before the wire, device
    // and clock they use.
    ~ReceiverOnTheCable() {
        window.reset();
        services.reset();
    }

    // Each step advances the virtual clock by 10 ms and then runs the Qt events those ticks
    // caused. The limit counts virtual milliseconds, so the default 60 000 ms is 6000 steps. The
    // result is done() checked once more after the loop.
    bool run(const std::function<bool()>& done, int limitMs = 60'000) {
        for (int elapsed = 0; !done() && elapsed < limitMs; elapsed += 10) {
            clock.advance(Millis(10));
            QCoreApplication::processEvents();
        }
        return done();
    }
    // Runs an idle pass first so the action's enabled state reflects the workspace as it is now.
    bool enabled(const char* id) {
        window->idlePass();
        return window->commandAction(id)->isEnabled();
    }
    // Null while no "receiver" window is open, or if the open one is not a TFormRadio.
    TFormRadio* radio() const { return qobject_cast<TFormRadio*>(services->openWindow(QStringLiteral("receiver"))); }
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    void click(const char* button) {
        auto* b = radio()->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTableView* remotes() const { return radio()->remotes(); }
    QString cell(int row, int column) const { return remotes()->model()->index(row, column).data().toString(); }
    // Scrolls first so visualRect lies inside the viewport. The click at its centre makes the cell
    // current.
    void clickCell(QAbstractItemView* view, int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    }
    template <typename T>
    T* openEditor(QAbstractItemView* view, int row, int column, const char* name) {
        clickCell(view, row, column);
        QTest::keyClick(view, Qt::Key_F2);
        T* editor = nullptr;
        for (T* each : view->findChildren<T*>(QString::fromLatin1(name)))
            editor = each->isVisible() ? each : editor;
        return editor;
    }
    // Ctrl+A selects the old text so the typed text replaces it. Return commits it, and
    // processEvents lets the model take the value.
    void typeIntoCell(QAbstractItemView* view, int row, int column, const char* editorName, const QString& text) {
        auto* editor = openEditor<QLineEdit>(view, row, column, editorName);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Declared first so it is destroyed last, after everything that wrote into it.
    QTemporaryDir dir;
    VirtualScheduler clock;
    sim::RadexModel device;
    sim::VirtualWire wire;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<TForm1> window;
    std::vector<std::string> questions;
    Answer answer = Answer::Ok;
    QStringList messages;
};

using Column = RemoteListModel::Column;

TEST(ReceiverWindow, remotesAreReadRenamedTaughtDeletedAndOnlyTheChangesWritten) {
    // Seven remotes.
    ReceiverOnTheCable f(receiverWith(7));
    ASSERT_TRUE(f.enabled("newReceiver"));
    ASSERT_TRUE(f.window->trigger("newReceiver"));
    ASSERT_NE(f.radio(), nullptr);
    // Opening the receiver window claims the cable, so the main window's own transfers are
    // disabled.
    EXPECT_EQ(f.services->port().claimant(), Claimant::RadioReceiver);
    EXPECT_FALSE(f.enabled("read")) << "the receiver holds the cable";
    EXPECT_FALSE(f.enabled("online"));

    f.click("readRemotes");
    // Done once the link has heard the receiver's variant and has no exchange in flight.
    ASSERT_TRUE(f.run([&] { return f.radio()->link().variantHeard() && !f.radio()->link().busy(); }));
    ASSERT_EQ(f.remotes()->model()->rowCount(), 7);
    EXPECT_EQ(f.radio()->windowTitle(), "Odbiornik Radex-4");
    // Row 2 shows table entry 3, one entry ahead of the row. arg(third, 5) pads the serial to five
    // characters, so serial 123 gives "Pilot nr   123".
    const uint32_t third = f.radio()->table()[3].serial();
    EXPECT_EQ(f.cell(2, Column::Name), QStringLiteral("Pilot nr %1").arg(third, 5));
    EXPECT_EQ(f.cell(2, Column::Remarks), "");

    // Renamed by keys: the name goes into the list, not to the receiver.
    f.typeIntoCell(f.remotes(), 2, Column::Name, "nameEditor", "Brama");
    ASSERT_EQ(f.cell(2, Column::Name), "Brama") << "typed into the real editor";
    // The name list is keyed by serial.
    EXPECT_EQ(f.radio()->names().find(third), "Brama");
    EXPECT_EQ(f.cell(2, Column::Remarks), "");
    // Another channel option, chosen from the list by keys: the entry is to be written.
    auto* channels = f.openEditor<QComboBox>(f.remotes(), 0, Column::Channels, "channelEditor");
    ASSERT_NE(channels, nullptr);
    const int before = channels->currentIndex();
    // Steps one option away from the current one: down, or up when it sits at index 3, so the
    // value always changes.
    QTest::keyClick(channels, before == 3 ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(channels, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.cell(0, Column::Remarks), "Zmienione, do zapisania");

    // A remote pressed twice is taught through the dialog and named there.
    f.click("newRemote");
    // The dialog learns the remote only when the virtual clock reaches the model's teach press,
    // hence the run below.
    TFormNewPlt* dialog = f.radio()->teachingDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("message")->text(), "Nacisnij przycisk pilota");
    ASSERT_TRUE(f.run([&] { return dialog->teaching().outcome().has_value(); }));
    EXPECT_EQ(dialog->findChild<QLabel*>("message")->text(), "Pilot wczytany.");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("name"), "Furtka");
    QTest::mouseClick(dialog->findChild<QRadioButton*>("option3"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("end"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.remotes()->model()->rowCount(), 8);
    EXPECT_EQ(f.cell(7, Column::Name), "Furtka");
    // The third radio option shows as " 4" with a leading space.
    EXPECT_EQ(f.cell(7, Column::Channels), " 4");
    EXPECT_EQ(f.cell(7, Column::Remarks), "Nowy, do zapisania");

    // The fifth remote deleted with the Delete key, after the question.
    f.clickCell(f.remotes(), 4, Column::Serial);
    const QString fifth = f.cell(4, Column::Name);
    QTest::keyClick(f.remotes(), Qt::Key_Delete);
    ASSERT_TRUE(f.run([&] { return !f.questions.empty(); }, 2000));
    EXPECT_EQ(f.questions.back(), "Skasować wybrany pilot: \"" + fifth.toStdString() + "\"?");
    // The row stays in place, marked for deletion until the write.
    ASSERT_TRUE(f.run([&] { return f.cell(4, Column::Remarks) == "Skasowany, do zapisania"; }, 2000));

    // "Zapis pitotów" writes what changed; the last remote moves into the freed entry.
    const int writesBefore = f.device.writes();
    f.click("writeRemotes");
    ASSERT_TRUE(f.run([&] { return !f.radio()->link().busy() && f.radio()->table().pendingCount() == 0; }));
    // Only the changed entries go out: at most six writes.
    EXPECT_LE(f.device.writes() - writesBefore, 6);
    // The deleted row 4 is entry 5. The taught remote, in entry 8 (row 7), moves into it, and
    // entry 8 then reads as an empty Entry.
    EXPECT_EQ(sim::RadexModel::serialOf(f.device.entry(5)), kTaughtSerial);
    EXPECT_EQ(f.device.entry(8), sim::RadexModel::Entry{});
    // Afterwards every entry of the program's table matches the receiver byte for byte.
    for (int n = 0; n < receiver::kEntryCount; ++n) {
        const auto mine = f.radio()->table()[n].receiverBytes();
        ASSERT_TRUE(std::equal(mine.begin(), mine.end(), f.device.entry(n).begin())) << "entry " << n;
    }

    // Closing keeps the names in the program's folder and gives the cable back.
    f.radio()->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.services->port().claimant(), Claimant::None);
    EXPECT_TRUE(f.enabled("read"));
    receiver::NameList kept;
    // Plt.lst lies in the test's folder because programFolder was set to it.
    ASSERT_TRUE(kept.load(f.dir.filePath("Plt.lst").toStdString()));
    EXPECT_EQ(kept.find(third), "Brama");
    EXPECT_EQ(kept.find(kTaughtSerial), "Furtka");
}

TEST(ReceiverWindow, channelTimesAreTypedHighlightedAndWritten) {
    ReceiverOnTheCable f(receiverWith(2));
    ASSERT_TRUE(f.window->trigger("newReceiver"));
    f.click("readTimes");
    ASSERT_TRUE(f.run([&] { return f.radio()->link().variantHeard() && !f.radio()->link().busy(); }));
    QTableWidget* times = f.radio()->channels();
    // Row 1 is channel 2, which the device keeps in byte 2 of entry 0.
    const QString read = times->item(1, 0)->text();
    EXPECT_TRUE(read.endsWith(" sek.")) << read.toStdString();
    // A value as read carries no highlight.
    EXPECT_EQ(times->item(1, 0)->background().style(), Qt::NoBrush);
    f.typeIntoCell(times, 1, 0, "timeEditor", "42");
    EXPECT_EQ(times->item(1, 0)->text(), "42 sek.");
    // A typed, unwritten time is highlighted; writing clears it again.
    EXPECT_EQ(times->item(1, 0)->background().color(), QColor(255, 157, 157));
    f.click("writeTimes");
    ASSERT_TRUE(f.run([&] { return !f.radio()->link().busy(); }));
    EXPECT_EQ(f.device.entry(0)[2], 42) << "channel 2 lies in byte 2";
    EXPECT_EQ(times->item(1, 0)->background().style(), Qt::NoBrush);
}

}  // namespace
}  // namespace panlink
