// The serial device over the network against a loopback peer: the SerialDevice contract for raw TCP and for
// RFC 2217, the line reaching the server, and every way a connection fails named with its address.

#include "link/qt/tcp_serial_device.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "link/qt/qt_serial_device.h"
#include "link/rfc2217_server.h"
#include "tests/link/serial_device_contract.h"
#include "tests/qt/link/qt_app.h"

namespace panlink::testing {
namespace {

enum class Peer { Raw, Rfc2217, RefusesComPort, Silent, Deaf };

// The other end on loopback: a converter that serves one client, raw or with the COM-PORT option.
class LoopbackPeer {
public:
    explicit LoopbackPeer(Peer kind) : kind_(kind) {
        qtApplication();
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            if (!socket)
                return;
            client_.reset(socket);
            if (kind_ == Peer::Deaf) {
                socket->setReadBufferSize(1);
                return;
            }
            if (kind_ == Peer::Rfc2217 || kind_ == Peer::RefusesComPort) {
                telnet_ = std::make_unique<Rfc2217Server>(
                    LineSettings{9600, 8, Parity::None, StopBits::One}, "peer",
                    kind_ == Peer::RefusesComPort ? Rfc2217Server::ComPort::Refuse
                                                  : Rfc2217Server::ComPort::Accept);
            }
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                const QByteArray bytes = socket->readAll();
                if (kind_ == Peer::Silent)
                    return;
                const std::span<const uint8_t> wire(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                    static_cast<std::size_t>(bytes.size()));
                if (telnet_) {
                    telnet_->receive(wire, received);
                    flush();
                } else {
                    received.insert(received.end(), wire.begin(), wire.end());
                }
            });
        });
    }

    std::string name(const char* scheme) const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server_.serverPort());
    }
    // The connection reaches the peer in its event loop, after the device's open has returned.
    bool waitForClient() {
        return QTest::qWaitFor([this] { return client_ != nullptr; }, 2000);
    }
    void send(std::span<const uint8_t> bytes) {
        waitForClient();
        if (telnet_) {
            telnet_->sendData(bytes);
            flush();
        } else if (client_) {
            client_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        }
    }
    void hangUp() {
        waitForClient();
        if (client_)
            client_->abort();
    }
    void stopListening() { server_.close(); }
    Rfc2217Server* telnet() {
        waitForClient();
        return telnet_.get();
    }
    void flush() {
        if (telnet_ && client_ && telnet_->hasOutgoing()) {
            const auto out = telnet_->takeOutgoing();
            client_->write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
        }
    }

    std::vector<uint8_t> received;

private:
    Peer kind_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> client_;
    std::unique_ptr<Rfc2217Server> telnet_;
};

template <Peer kind>
class NetworkHarness {
public:
    SerialDevice& device() { return device_; }
    std::string name() {
        if (failOpen_)
            peer_.stopListening();
        return peer_.name(kind == Peer::Raw ? "tcp" : "rfc2217");
    }
    void failNextOpen() { failOpen_ = true; }
    void peerSends(std::span<const uint8_t> bytes) { peer_.send(bytes); }
    std::vector<uint8_t> peerReceived(std::size_t count) {
        (void)QTest::qWaitFor([&] { return peer_.received.size() >= count; }, 2000);
        return std::exchange(peer_.received, {});
    }
    bool runUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 2000); }
    void unplug() { peer_.hangUp(); }

private:
    LoopbackPeer peer_{kind};
    QtTcpSerialDevice device_;
    bool failOpen_ = false;
};

using RawHarness = NetworkHarness<Peer::Raw>;
using Rfc2217Harness = NetworkHarness<Peer::Rfc2217>;
INSTANTIATE_TYPED_TEST_SUITE_P(RawTcp, SerialDeviceContract, RawHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(Rfc2217, SerialDeviceContract, Rfc2217Harness);

struct Listener : SerialListener {
    void bytesReceived(std::span<const uint8_t> bytes) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    void deviceLost() override { ++lost; }
    void ctsChanged(bool on) override { cts = on; }
    std::vector<uint8_t> received;
    int lost = 0;
    bool cts = false;
};

// The line the link sets, at opening and later, is the line the converter runs; its CTS reaches the link.
TEST(TcpSerialDevice, theServerRunsTheLineTheLinkSets) {
    LoopbackPeer peer(Peer::Rfc2217);
    QtTcpSerialDevice device;
    Listener listener;
    device.setListener(&listener);
    ASSERT_TRUE(device.open(peer.name("rfc2217"), LineSettings{4800, 8, Parity::Even, StopBits::One}));
    ASSERT_NE(peer.telnet(), nullptr);
    device.setDtr(true);
    device.setRts(false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return peer.telnet()->line() == LineSettings{4800, 8, Parity::Even, StopBits::One}; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.telnet()->dtr(); }, 2000));
    EXPECT_FALSE(peer.telnet()->rts());

    device.setBaudRate(2400);
    device.setParity(Parity::None);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return peer.telnet()->line() == LineSettings{2400, 8, Parity::None, StopBits::One}; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return device.settled(); }, 2000));
    EXPECT_NE(device.describeConnection().indexOf("(RFC 2217, peer). Linia: 2400 8N1."), -1)
        << device.describeConnection().toStdString();

    peer.telnet()->setModemState(rfc2217::kModemStateCts);
    peer.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.cts; }, 2000));
    EXPECT_TRUE(device.cts());
}

// Each way a connection fails is said with the address, and the next open connects again. An address
// that does not connect fails the open; a server that turns the option down or does not answer, or a
// connection reset later, is a lost device.
TEST(TcpSerialDevice, failuresNameTheAddress) {
    qtApplication();
    QtTcpSerialDevice device;
    QtTcpSerialDevice::Limits quick;
    quick.negotiateMillis = 300;
    device.setLimits(quick);
    Listener listener;
    device.setListener(&listener);
    const LineSettings line{4800, 8, Parity::Even, StopBits::One};

    struct Case {
        Peer peer;
        const char* says;
    };
    const Case cases[] = {
        {Peer::RefusesComPort, "serwer nie obsługuje opcji COM-PORT (RFC 2217); połączenie bez ustawień linii "
                               "daje nazwa tcp://127.0.0.1:"},
        {Peer::Silent, "serwer nie odpowiedział na negocjację RFC 2217 w ciągu 1 s"},
        {Peer::Rfc2217, "połączenie zamknięte przez drugą stronę"},
    };
    for (const Case& c : cases) {
        LoopbackPeer peer(c.peer);
        const std::string name = peer.name("rfc2217");
        listener.lost = 0;
        ASSERT_TRUE(device.open(name, line)) << c.says;
        const uint8_t frame[] = {0x01, 0xFF, 0x0D};
        EXPECT_EQ(device.write(frame), 3);
        if (c.peer == Peer::Rfc2217) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return peer.received.size() == 3; }, 2000));
            peer.hangUp();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return listener.lost > 0; }, 2000)) << c.says;
        EXPECT_EQ(listener.lost, 1);
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(device.failureText().rfind(name + ": " + c.says, 0), 0u) << device.failureText();
        if (c.peer == Peer::RefusesComPort) {
            EXPECT_TRUE(peer.received.empty()) << "no data reaches a line whose settings were refused";
            // The same server carries raw bytes (a Telnet server still reads 0xFF as a command).
            ASSERT_TRUE(device.open(peer.name("tcp"), line));
            const uint8_t plain[] = {0x01, 0x02, 0x0D};
            EXPECT_EQ(device.write(plain), 3);
            EXPECT_TRUE(QTest::qWaitFor([&] { return peer.received.size() == 3; }, 2000));
        }
    }

    LoopbackPeer gone(Peer::Raw);
    const std::string goneName = gone.name("rfc2217");
    gone.stopListening();
    EXPECT_FALSE(device.open(goneName, line));
    EXPECT_EQ(device.failureText(), goneName + ": połączenie odrzucone");
    EXPECT_FALSE(device.open("rfc2217://127.0.0.1", line));
    EXPECT_EQ(device.failureText(),
              "rfc2217://127.0.0.1: niepoprawny adres (tcp://HOST:PORT lub rfc2217://HOST:PORT)");

    // After a loss the next open connects again.
    LoopbackPeer peer(Peer::Rfc2217);
    ASSERT_TRUE(device.open(peer.name("rfc2217"), line));
    peer.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device.isOpen(); }, 2000));
    ASSERT_TRUE(device.open(peer.name("rfc2217"), line));
    EXPECT_TRUE(QTest::qWaitFor([&] { return device.settled(); }, 2000));
    EXPECT_TRUE(device.isOpen());
    device.setListener(nullptr);
}

// A peer that stops reading: the bytes stop leaving, and after the write limit the connection is given up.
TEST(TcpSerialDevice, aStalledConnectionIsGivenUpAfterTheWriteLimit) {
    LoopbackPeer peer(Peer::Deaf);
    QtTcpSerialDevice device;
    QtTcpSerialDevice::Limits quick;
    quick.writeMillis = 300;
    device.setLimits(quick);
    Listener listener;
    device.setListener(&listener);
    ASSERT_TRUE(device.open(peer.name("tcp"), LineSettings{}));
    // More than the two ends' socket buffers hold while nobody reads.
    const std::vector<uint8_t> flood(32 << 20, 0x55);
    EXPECT_EQ(device.write(flood), static_cast<int>(flood.size()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.lost > 0; }, 5000));
    EXPECT_EQ(device.failureText(), peer.name("tcp") + ": dane nie odchodzą od 1 s");
    EXPECT_FALSE(device.isOpen());
    device.setListener(nullptr);
}

// The port map sends a "ComN" name over the network; the link's message names the address.
TEST(TcpSerialDevice, thePortMapOpensANetworkPortForAComName) {
    LoopbackPeer peer(Peer::Rfc2217);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    PortMap::setNetworkAddress(settings, 2, QString::fromStdString(peer.name("rfc2217")));
    settings.setValue("PortAllowance/Com2", 250);
    QtSerialDevice device{PortMap(&settings)};
    Listener listener;
    device.setListener(&listener);
    ASSERT_TRUE(device.open("Com2", LineSettings{}));
    EXPECT_EQ(device.responseAllowance(), Millis(250));
    ASSERT_NE(device.networkPort(), nullptr);
    peer.send(std::vector<uint8_t>{0x01, 0xFF});
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.received.size() == 2; }, 2000));
    EXPECT_EQ(listener.received, (std::vector<uint8_t>{0x01, 0xFF}));
    peer.hangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.lost > 0; }, 2000));
    EXPECT_NE(device.failureText().find("rfc2217://127.0.0.1:"), std::string::npos);

    // Clearing the address leaves a local device mapping alone.
    PortMap::setNetworkAddress(settings, 2, QString());
    EXPECT_TRUE(settings.value("PortMap/Com2").toString().isEmpty());
    settings.setValue("PortMap/Com3", "/dev/ttyUSB1");
    PortMap::setNetworkAddress(settings, 3, QString());
    EXPECT_EQ(settings.value("PortMap/Com3").toString(), "/dev/ttyUSB1");
    EXPECT_TRUE(PortMap::networkAddress(settings, 3).isEmpty());
    device.setListener(nullptr);
}

}  // namespace
}  // namespace panlink::testing
