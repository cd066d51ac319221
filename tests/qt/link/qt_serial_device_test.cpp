/*
 * Runs QtSerialDevice against a real pseudo-terminal: bytes in both directions, ports that cannot
 * be opened, and a line whose other end hangs up. It also drives TSerialPort over a
 * PortMap-resolved device with Qt timers, and over a fake device to follow the retry path of a
 * panel that never answers. Collector is the listener that records what arrives and whether the
 * line was lost.
 */
#include "link/qt/qt_serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "core/qt/qt_scheduler.h"
#include "link/serial_port.h"
#include "sim/fake_serial_device.h"
#include "tests/qt/link/pty_pair.h"
#include "tests/qt/link/qt_app.h"
#include "tests/support/recording_host.h"

namespace panlink {
namespace {

using testing::PtyPair;

// Keeps received bytes as text so they can be compared with string frames, and flags a lost
// device.
struct Collector : SerialListener {
    void bytesReceived(std::span<const uint8_t> bytes) override {
        received.append(bytes.begin(), bytes.end());
    }
    void deviceLost() override { lost = true; }
    std::string received;
    bool lost = false;
};

class QtSerialDeviceTest : public ::testing::Test {
protected:
    QtSerialDeviceTest() { testing::qtApplication(); }
    PtyPair pty;
    QtSerialDevice device;
    Collector collector;
};

TEST_F(QtSerialDeviceTest, carriesBytesBothWaysOnAPseudoTerminalThatRefusesTheModemLines) {
    ASSERT_FALSE(pty.slavePath().empty());
    device.setListener(&collector);
    ASSERT_TRUE(device.open(pty.slavePath(), LineSettings{4800, 8, Parity::Even, StopBits::One}));

    // A pseudo-terminal has no modem control lines; setting them must leave the port open, and CTS
    // reads false.
    device.setDtr(true);
    device.setRts(false);
    EXPECT_FALSE(device.cts());
    device.setParity(Parity::None);
    device.setBaudRate(2400);
    device.purgeInput();
    EXPECT_TRUE(device.isOpen());

    const std::string frame = "\x01RD.PCF0\r";
    // write returns the number of bytes accepted, nine for this frame.
    EXPECT_EQ(device.write(std::span(reinterpret_cast<const uint8_t*>(frame.data()), frame.size())), 9);
    EXPECT_EQ(pty.read(9), frame);

    pty.write("\x01OK.PCF0\r");
    // Incoming bytes reach the listener only through the event loop, so the test waits up to 2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return collector.received.size() == 9; }, 2000));
    EXPECT_EQ(collector.received, "\x01OK.PCF0\r");

    device.close();
    EXPECT_FALSE(device.isOpen());
    // On a closed device write returns -1, even for an empty span.
    EXPECT_EQ(device.write(std::span<const uint8_t>()), -1);
}

TEST_F(QtSerialDeviceTest, portThatCannotBeFoundStaysClosed) {
    PortMap map;
    map.setAvailableDevices({});
    // With no available devices Com3 maps to nothing, so the open fails and leaves an error
    // message.
    QtSerialDevice unmapped(map);
    EXPECT_FALSE(unmapped.open("Com3", LineSettings{}));
    EXPECT_FALSE(unmapped.lastError().isEmpty());
    EXPECT_FALSE(device.open("/dev/panlink-no-such-port", LineSettings{}));
    EXPECT_FALSE(device.isOpen());
}

TEST_F(QtSerialDeviceTest, vanishedDeviceIsReportedAndClosed) {
    device.setListener(&collector);
    ASSERT_TRUE(device.open(pty.slavePath(), LineSettings{}));
    pty.closeSlave();
    pty.closeMaster();
    // The other end hung up: the next read fails and the port goes, instead of failing reads without end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return collector.lost; }, 2000));
    EXPECT_FALSE(device.isOpen());
}

TEST_F(QtSerialDeviceTest, engineLinkOpensComTwoThroughThePortMapAndTalksWithQtTimers) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    // The default Direct record names Com2, so this key routes the port to the pseudo-terminal.
    settings.setValue("PortMap/Com2", QString::fromStdString(pty.slavePath()));
    QtSerialDevice mapped{PortMap(&settings)};
    QtScheduler scheduler;
    testing::RecordingUi ui;
    Workspace ws(HostServices{&ui, nullptr, &scheduler, nullptr});
    ws.deviceKind = kind::TarnV4;
    TSerialPort port(ws, mapped, scheduler);
    // An unreadable stored value makes loadLinkSettings return the default record.
    port.directSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings;
    std::string received;
    // The receiver copies the frame only when ring.read reports that it filled the 9-byte array.
    port.setReceiver(Receiver::RsBlockRead, [&](RingBuffer& ring) {
        std::array<uint8_t, 9> ack{};
        if (ring.read(ack))
            received.assign(ack.begin(), ack.end());
    });
    ASSERT_TRUE(port.openPort(PortRole::Direct, TSerialPort::OpenFailure::Report));
    EXPECT_EQ(mapped.devicePath().toStdString(), pty.slavePath());
    // Nothing shown to the user means the open reported no failure.
    EXPECT_TRUE(ui.shown.empty());

    ws.setTransferState(TransferState::ReadConfig);
    port.responseTimer().setInterval(Millis(2000));
    QElapsedTimer sent;
    sent.start();
    port.send("\x01RD.PCF0\r");
    EXPECT_EQ(pty.read(9), "\x01RD.PCF0\r");
    // The frame reaches the line no sooner than 45 ms after send.
    EXPECT_GE(sent.elapsed(), 45);
    EXPECT_TRUE(port.responseTimer().running());

    // Leading noise comes before the frame start byte; the receiver still gets exactly the
    // nine-byte frame.
    pty.write("noise\x01OK.PCF0\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 2000));
    EXPECT_EQ(received, "\x01OK.PCF0\r");

    // The panel end goes away: the port closes and the record says so.
    pty.closeSlave();
    pty.closeMaster();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.isOpen(); }, 2000));
    // Losing the line also clears the open flag in the port's record.
    EXPECT_EQ(port.directSettings.port.open, 0);
}

TEST(FakePortUnderQtTimers, silentTarnGivesUpAfterTheSixthTimeout) {
    testing::qtApplication();
    QtScheduler scheduler;
    testing::RecordingUi ui;
    Workspace ws(HostServices{&ui, nullptr, &scheduler, nullptr});
    ws.deviceKind = kind::TarnV4;
    sim::FakeSerialDevice device(&scheduler);
    TSerialPort port(ws, device, scheduler);
    port.directSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings;
    ASSERT_TRUE(port.openPort(PortRole::Direct));
    ws.setTransferState(TransferState::ReadConfig);
    // Each response timeout resends the same frame through this retry.
    port.setRetry(TransferState::ReadConfig, [&] { port.send("\x01RD.PCF0\r"); });
    port.responseTimer().setInterval(Millis(100));
    port.send("\x01RD.PCF0\r");
    // With a 100 ms response timer six sends take about 600 ms, well within the 5 s wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ws.transferState() == TransferState::Idle; }, 5000));
    EXPECT_EQ(ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    // Six writes: the first send plus five retries, after which the transfer is abandoned.
    EXPECT_EQ(device.writes.size(), 6u);
}

}  // namespace
}  // namespace panlink
