// The radio base window through its real widgets, inside the program's main window, against the simulated
// Hubra base on the virtual wire and clock: "Kontroler Systemu Bezprzewodowego" opens it, the base is read,
// names and configurations are typed into the device table key by key, the main window's Write sends them,
// a device is registered through "Nowe urządzenie" and another one deleted.

#include "modules/radiobase/ui/hubra_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "core/code_pages.h"
#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/ui/hubra_device_model.h"
#include "modules/radiobase/ui/new_device_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "sim/hubra_model.h"
#include "sim/virtual_wire.h"

namespace panlink {
namespace {

QApplication& widgetApplication() {
    static int argc = 1;
    static char name[] = "qt_radiobase_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Types text key by key; the Polish letters come as the keyboard sends them, a key with its text.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

sim::HubraModel::Options baseWith(int devices) {
    sim::HubraModel::Options options;
    options.devices = devices;
    return options;
}

// The program, logged in as user 1, with a radio base on its direct cable; the engine runs on the virtual
// clock, the windows on Qt's event loop.
struct BaseOnTheCable {
    explicit BaseOnTheCable(sim::HubraModel::Options options) : base(options), wire(clock, base) {
        widgetApplication();
        auto settings = openSettings(dir.filePath("panlink.ini"));
        settings->setValue("DataPath", dir.filePath("Dane"));
        services = std::make_unique<ShellServices>(std::move(settings), wire.hostPort(), clock);
        services->sounds().setMuted(true);
        services->setQuestionHook([this](const std::string& text, Buttons) {
            questions.push_back(text);
            return answer;
        });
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
    ~BaseOnTheCable() {
        window.reset();
        services.reset();
    }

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
    TFormRbz* rbz() const { return qobject_cast<TFormRbz*>(services->openWindow(QStringLiteral("radiobase"))); }
    template <typename T>
    T* child(const char* name) const {
        return rbz()->findChild<T*>(QString::fromLatin1(name));
    }
    QTableView* table() const { return rbz()->table(); }
    QString cell(int row, int column) const {
        return table()->model()->index(row, column).data().toString();
    }
    bool highlighted(int row, int column) const {
        return table()->model()->index(row, column).data(Qt::BackgroundRole).isValid();
    }
    // Clicks a cell, as the installer does before typing into it.
    void clickCell(int row, int column) {
        table()->scrollTo(table()->model()->index(row, column));
        const QRect rect = table()->visualRect(table()->model()->index(row, column));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Clicks the cell, presses F2 and types the text over what is there, then Enter.
    void typeIntoCell(int row, int column, const QString& text) {
        clickCell(row, column);
        QTest::keyClick(table(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* each : table()->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            editor = each->isVisible() ? each : editor;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor on its next pass.
        QCoreApplication::processEvents();
    }
    bool connectedAndRead() {
        return run([this] {
            return rbz() != nullptr && services->ws().readFromPanel && !rbz()->link().busy() &&
                   rbz()->link().pollCycles() >= 1;
        });
    }
    std::string baseName(int slot) const {
        const auto at = static_cast<std::ptrdiff_t>(81 * 8 + 16 * slot);
        return std::string(base.memory().begin() + at, base.memory().begin() + at + 16);
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    sim::HubraModel base;
    sim::VirtualWire wire;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<TForm1> window;
    std::vector<std::string> questions;
    Answer answer = Answer::No;
    QStringList messages;
};

using Column = HubraDeviceModel::Column;

TEST(RadioBaseWindow, theCommandOpensTheWindowWhichReadsTheBaseAndFollowsItsPolls) {
    BaseOnTheCable f(baseWith(4));
    ASSERT_TRUE(f.enabled("newRadioBase")) << "the command is built";
    ASSERT_TRUE(f.window->trigger("newRadioBase"));
    ASSERT_NE(f.rbz(), nullptr);
    EXPECT_EQ(f.services->ws().deviceKind, kind::RadioBase);
    EXPECT_EQ(f.services->port().claimant(), Claimant::RadioBase) << "the window holds the port";

    ASSERT_TRUE(f.connectedAndRead());
    EXPECT_EQ(f.child<QLabel>("statusLine")->text(),
              "Połączenie z Kontrolerem Systemu Bezprzewodowego, wersja:1.06 ");
    EXPECT_EQ(f.child<QLabel>("supply")->text(), "12.2V");
    EXPECT_EQ(f.cell(0, Column::Name), "Czujka 1");
    EXPECT_EQ(f.cell(0, Column::Type), "WP-31 (PIR)");
    EXPECT_EQ(f.cell(0, Column::Serial), "0101237");
    EXPECT_EQ(f.cell(2, Column::Tamper), "Był sabotaż");
    EXPECT_EQ(f.cell(3, Column::Battery), "Słaba bateria");
    EXPECT_TRUE(f.cell(0, Column::Level).endsWith('%')) << f.cell(0, Column::Level).toStdString();
    EXPECT_EQ(f.cell(4, Column::Name), "") << "a free slot shows nothing";
    EXPECT_TRUE(f.enabled("read"));
    EXPECT_TRUE(f.enabled("write"));

    // "Odczyt" of the main window reads the base again; "Przerwij" is offered while it runs.
    f.base.memory()[81 * 8] = 'X';
    ASSERT_TRUE(f.window->trigger("read"));
    EXPECT_TRUE(f.enabled("cancel"));
    ASSERT_TRUE(f.run([&] { return f.cell(0, Column::Name) == "Xzujka 1"; }));
    ASSERT_TRUE(f.run([&] { return !f.rbz()->link().busy(); }));

    // The window gives the port back when it closes.
    f.rbz()->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.services->port().claimant(), Claimant::None);
}

TEST(RadioBaseWindow, cellsTypedKeyByKeyAreHighlightedAndWrittenByTheMainWindowsWrite) {
    BaseOnTheCable f(baseWith(4));
    ASSERT_TRUE(f.window->trigger("newRadioBase"));
    ASSERT_TRUE(f.connectedAndRead());

    f.typeIntoCell(1, Column::Name, "Garaż brama");
    EXPECT_EQ(f.cell(1, Column::Name), "Garaż brama");
    EXPECT_TRUE(f.highlighted(1, Column::Name));
    // A WP-31's sensitivity is 1 to 3: "5" is refused, "3" taken.
    f.typeIntoCell(0, Column::Configuration, "5");
    EXPECT_EQ(f.cell(0, Column::Configuration), "2 (czułość średnia)");
    f.typeIntoCell(0, Column::Configuration, "3");
    EXPECT_EQ(f.cell(0, Column::Configuration), "3 (czułość wysoka)");
    EXPECT_TRUE(f.highlighted(0, Column::Configuration));
    f.typeIntoCell(0, Column::Output, "12");
    EXPECT_EQ(f.cell(0, Column::Output), "12");
    f.typeIntoCell(0, Column::ControllingInput, "30");
    EXPECT_EQ(f.cell(0, Column::ControllingInput), "Zawsze akt.");
    // Not a cell of its own: the serial number comes from the device.
    EXPECT_FALSE(f.table()->model()->flags(f.table()->model()->index(0, Column::Serial)) & Qt::ItemIsEditable);

    // The polling period, chosen from its list by keys.
    auto* period = f.child<QWidget>("pollingPeriod");
    period->setFocus();
    QTest::keyClick(period, Qt::Key_Down);
    EXPECT_EQ(f.services->ws().workImage.at(0), 1);

    const int writesBefore = f.base.writes();
    ASSERT_TRUE(f.enabled("write"));
    ASSERT_TRUE(f.window->trigger("write"));
    ASSERT_TRUE(f.run([&] { return f.child<QLabel>("notice")->text() == "Zapisano dane do Kontrolera."; }));
    EXPECT_EQ(f.baseName(1), utf8ToWindows1250("Garaż brama") + "     ");
    EXPECT_EQ(f.base.memory()[64], 0x02);
    EXPECT_EQ(f.base.memory()[256 + 3], 11);
    EXPECT_EQ(f.base.memory()[256 + 4], 255);
    EXPECT_EQ(f.base.memory()[0], 1);
    // Only the changed records and record 29 went.
    EXPECT_LE(f.base.writes() - writesBefore, 8);
    EXPECT_FALSE(f.highlighted(1, Column::Name));

    // Nothing changed: "Zapis" asks whether to write everything; "Nie" leaves the base alone.
    f.questions.clear();
    const int writesAfter = f.base.writes();
    ASSERT_TRUE(f.window->trigger("write"));
    ASSERT_TRUE(f.run([&] { return !f.questions.empty(); }, 2000));
    EXPECT_EQ(f.questions.front(), "Nie zmieniono danych.\r\rZapisać wszystko?");
    f.run([] { return false; }, 1000);
    EXPECT_EQ(f.base.writes(), writesAfter);
}

TEST(RadioBaseWindow, aDeviceIsRegisteredThroughTheDialogAndAnotherDeleted) {
    sim::HubraModel::Options options = baseWith(3);
    options.offerType = 1;
    options.offerSerial = 654321;
    options.offerAt = Millis(0);
    BaseOnTheCable f(options);
    ASSERT_TRUE(f.window->trigger("newRadioBase"));
    ASSERT_TRUE(f.connectedAndRead());

    QTest::mouseClick(f.child<QPushButton>("newDevice"), Qt::LeftButton);
    TFormNowaCz* dialog = f.rbz()->newDeviceDialog();
    ASSERT_NE(dialog, nullptr);
    auto* prompt = dialog->findChild<QLabel*>("prompt");
    EXPECT_EQ(prompt->text(), "Wpisz nr seryjny");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("name")->text(), "Urządzenie    4");
    // A serial that is not the device's: the report is refused and the base asked again.
    QTest::keyClicks(dialog->findChild<QLineEdit*>("serial"), "654320");
    EXPECT_EQ(prompt->text(), "Narusz sabotaż urządzenia");
    ASSERT_TRUE(f.run([&] { return prompt->text() == "Odebrany numer seryjny niezgodny z wpisanym"; }, 10'000));
    auto* serial = dialog->findChild<QLineEdit*>("serial");
    QTest::keyClick(serial, Qt::Key_Backspace);
    QTest::keyClick(serial, Qt::Key_1);
    ASSERT_TRUE(f.run([&] { return dialog->deviceAccepted(); }, 10'000));
    EXPECT_EQ(prompt->text(), "DANE URZĄDZENIA WCZYTANO.");
    EXPECT_EQ(dialog->findChild<QLabel*>("type")->text(), "WP-31 (PIR)");
    auto* name = dialog->findChild<QLineEdit*>("name");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Salon okno");
    QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);

    // Closing wrote the device to the base, which then synchronised.
    ASSERT_TRUE(f.run([&] { return f.child<QLabel>("notice")->text() == "Zapisano dane do Kontrolera."; }));
    EXPECT_EQ(f.cell(3, Column::Name), "Salon okno");
    EXPECT_EQ(f.cell(3, Column::Serial), "0654321");
    EXPECT_EQ(f.baseName(3), "Salon okno      ");
    const uint32_t written = f.base.memory()[256 + 24] | f.base.memory()[256 + 25] << 8 | f.base.memory()[256 + 26] << 16;
    EXPECT_EQ(written, 654321u);

    // "Usuń urządzenie" on the second row asks, and Yes clears it in the base.
    f.answer = Answer::Yes;
    f.questions.clear();
    f.clickCell(1, Column::Name);
    QTest::mouseClick(f.child<QPushButton>("deleteDevice"), Qt::LeftButton);
    ASSERT_TRUE(f.run([&] { return !f.questions.empty(); }, 2000));
    EXPECT_EQ(f.questions.front(), "Usunąć urządzenie 2: \"Czujka 2\"?");
    ASSERT_TRUE(f.run([&] { return f.base.memory()[256 + 8] == 0 && f.base.memory()[256 + 9] == 0; }));
    EXPECT_EQ(f.cell(1, Column::Name), "");
}

}  // namespace
}  // namespace panlink
