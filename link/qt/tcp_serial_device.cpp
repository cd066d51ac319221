/*
 * Carries the engine's serial bytes over a TCP socket, either as they are or through an
 * Rfc2217Client that wraps data and line settings in Telnet. open connects synchronously; for an
 * rfc2217 name it then starts the Telnet negotiation and a single-shot negotiation timer, and the
 * answer is settled later in onReadyRead. onReadyRead feeds the Telnet end, sends its replies, and
 * passes data and CTS changes to the listener. Writes count pending frames and arm a write timer,
 * which onBytesWritten restarts on progress and stops once Qt's buffer drains. Failures during
 * open go through fail, which only records the text; later failures go through lose, which also
 * tells the listener the device is lost.
 */
#include "link/qt/tcp_serial_device.h"

#include <QMetaObject>
#include <utility>

#include "link/rfc2217_port_name.h"

#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace panlink {

namespace {

// Sent bytes the peer does not acknowledge within the limit end the connection, instead of the system's
// quarter of an hour of retransmissions: a converter that lost power mid-transfer is reported at once.
void limitUnacknowledgedData(QTcpSocket& socket, int millis) {
#if defined(Q_OS_LINUX) && defined(TCP_USER_TIMEOUT)
    // TCP_USER_TIMEOUT takes an unsigned millisecond count, so with the default 10000 the
    // connection ends 10 s after the oldest unacknowledged byte was sent.
    const unsigned int value = static_cast<unsigned int>(millis);
    ::setsockopt(static_cast<int>(socket.socketDescriptor()), IPPROTO_TCP, TCP_USER_TIMEOUT, &value,
                 sizeof value);
#else
    (void)socket;
    (void)millis;
#endif
}

// Rounds up to whole seconds: 3000 gives "3", 2500 gives 3499 / 1000 = "3", 1 gives "1".
QString seconds(int millis) {
    return QString::number((millis + 999) / 1000);
}

QString lineText(uint32_t baud, uint8_t dataBits, Parity parity, StopBits stopBits) {
    // Any stop value other than One and Two prints as "1.5"; baud is followed by a space, then
    // data bits, parity letter and stop bits run together.
    const char* stop = stopBits == StopBits::One ? "1" : stopBits == StopBits::Two ? "2" : "1.5";
    return QStringLiteral("%1 %2%3%4")
        .arg(baud)
        .arg(dataBits)
        .arg(QLatin1String(parityLetter(parity)))
        .arg(QLatin1String(stop));
}

}  // namespace

QtTcpSerialDevice::QtTcpSerialDevice(QObject* parent) : QObject(parent) {
    writeLimit_.setSingleShot(true);
    negotiationLimit_.setSingleShot(true);
    connect(&negotiationLimit_, &QTimer::timeout, this, &QtTcpSerialDevice::onNegotiationLimit);
    connect(&socket_, &QTcpSocket::readyRead, this, &QtTcpSerialDevice::onReadyRead);
    connect(&socket_, &QTcpSocket::bytesWritten, this, &QtTcpSerialDevice::onBytesWritten);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &QtTcpSerialDevice::onSocketFailed);
    // Both an error and a plain disconnection end up in onSocketFailed; lose reports only the
    // first, because it clears open_.
    connect(&socket_, &QTcpSocket::disconnected, this, &QtTcpSerialDevice::onSocketFailed);
    connect(&writeLimit_, &QTimer::timeout, this, &QtTcpSerialDevice::onWriteLimit);
}

QtTcpSerialDevice::~QtTcpSerialDevice() {
    // Cleared before abort, so any signal abort emits reaches onSocketFailed with open_ false and
    // no listener is called during destruction.
    open_ = false;
    socket_.abort();
}

bool QtTcpSerialDevice::open(const std::string& name, const LineSettings& line) {
    // Closing first resets the timers, the Telnet end and the write count; clearing failure_ keeps
    // a stale message out of a successful open.
    close();
    failure_.clear();
    line_ = line;
    const auto parsed = parseNetworkPortName(name);
    if (!parsed) {
        // An unparseable name is kept as given, so the message shows exactly what was entered.
        address_ = QString::fromStdString(name);
        failure_ = address_ + tr(": niepoprawny adres (tcp://HOST:PORT lub rfc2217://HOST:PORT)");
        return false;
    }
    // address_ holds the parsed name's own text, which the Refused branch of onReadyRead parses
    // again.
    address_ = QString::fromStdString(parsed->text());
    socket_.connectToHost(QString::fromStdString(parsed->host), parsed->port);
    // Blocks the caller for up to connectMillis; open_ is still false, so errors signalled
    // meanwhile are ignored by onSocketFailed and reported here instead.
    if (!socket_.waitForConnected(limits_.connectMillis)) {
        switch (socket_.error()) {
            case QAbstractSocket::ConnectionRefusedError:
                fail(tr("połączenie odrzucone"));
                break;
            case QAbstractSocket::HostNotFoundError:
                fail(tr("nieznana nazwa komputera"));
                break;
            case QAbstractSocket::SocketTimeoutError:
                fail(tr("brak połączenia w ciągu %1 s").arg(seconds(limits_.connectMillis)));
                break;
            default:
                fail(tr("nie można połączyć (%1)").arg(socket_.errorString()));
                break;
        }
        return false;
    }
    // Frames go out whole and at once, not held back to be joined with the next.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Needs the connected socket's descriptor, so it must come after waitForConnected.
    limitUnacknowledgedData(socket_, limits_.unacknowledgedMillis);

    open_ = true;
    // Reset so that the server's first CTS report is compared against false.
    cts_ = false;
    // Only an rfc2217 name creates the Telnet end; with telnet_ empty, every line-setting and
    // control call acts only locally.
    if (parsed->protocol == NetworkPortName::Protocol::Rfc2217) {
        telnet_.emplace(line_);
        telnet_->start();
        // The opening offer goes out at once; open returns true before the server answers, and the
        // negotiation limit covers the wait.
        flushTelnet();
        negotiationLimit_.start(limits_.negotiateMillis);
    }
    return true;
}

void QtTcpSerialDevice::fail(const QString& reason) {
    // fail leaves open_ and the listener alone: open's false return is the only report.
    failure_ = address_ + QStringLiteral(": ") + reason;
    telnet_.reset();
    socket_.abort();
}

void QtTcpSerialDevice::close() {
    const bool wasOpen = std::exchange(open_, false);
    writeLimit_.stop();
    negotiationLimit_.stop();
    writesOpen_ = 0;
    // Only a connection that was open pushes Qt's pending bytes to the system before abort
    // discards the rest.
    if (wasOpen)
        socket_.flush();
    telnet_.reset();
    socket_.abort();
}

void QtTcpSerialDevice::lose(const QString& reason) {
    // A loss is reported once even when an error and a disconnection both arrive.
    if (!open_)
        return;
    open_ = false;
    writeLimit_.stop();
    negotiationLimit_.stop();
    writesOpen_ = 0;
    failure_ = address_ + QStringLiteral(": ") + reason;
    telnet_.reset();
    socket_.abort();
    // The state is cleared before the listener is told, so the listener sees isOpen() false.
    if (listener_)
        listener_->deviceLost();
}

void QtTcpSerialDevice::onSocketFailed() {
    if (!open_)
        return;  // the open itself reports what went wrong
    const QAbstractSocket::SocketError error = socket_.error();
    // Disconnection without an error leaves UnknownSocketError, so both count as the peer closing.
    if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError) {
        lose(tr("połączenie zamknięte przez drugą stronę"));
    } else {
        lose(tr("połączenie zerwane (%1)").arg(socket_.errorString()));
    }
}

void QtTcpSerialDevice::onReadyRead() {
    // Read before the open_ check, so bytes arriving on a closed device are drained and dropped.
    const QByteArray bytes = socket_.readAll();
    if (bytes.isEmpty())
        return;
    const std::span<const uint8_t> wire(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size()));
    if (!open_)
        return;
    std::vector<uint8_t> data;
    if (telnet_) {
        // Telnet commands are stripped out of data, and any answers they need are queued, then
        // sent by flushTelnet.
        telnet_->receive(wire, data);
        flushTelnet();
        switch (telnet_->state()) {
            case Rfc2217Client::State::Negotiating:
                break;
            case Rfc2217Client::State::Ready:
                // Once Ready, the negotiation timer must not fire a loss.
                negotiationLimit_.stop();
                break;
            case Rfc2217Client::State::Refused: {
                // The message suggests the same host and port under the raw tcp name, without line
                // settings.
                NetworkPortName raw = *parseNetworkPortName(address_.toStdString());
                raw.protocol = NetworkPortName::Protocol::RawTcp;
                lose(tr("serwer nie obsługuje opcji COM-PORT (RFC 2217); połączenie bez ustawień linii daje "
                        "nazwa %1")
                         .arg(QString::fromStdString(raw.text())));
                return;
            }
        }
    } else {
        data.assign(wire.begin(), wire.end());
    }
    // CTS comes only from the server's modem-state reports and reaches the listener only when it
    // changes.
    if (telnet_ && telnet_->cts() != cts_) {
        cts_ = telnet_->cts();
        if (listener_)
            listener_->ctsChanged(cts_);
    }
    // data is empty when the bytes were all Telnet commands.
    if (!data.empty() && listener_)
        listener_->bytesReceived(data);
}

void QtTcpSerialDevice::flushTelnet() {
    if (!telnet_ || !telnet_->hasOutgoing())
        return;
    const std::vector<uint8_t> out = telnet_->takeOutgoing();
    // Goes into Qt's buffer and leaves in the event loop; it adds no pending write, so it never
    // triggers writeCompleted.
    socket_.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
}

int QtTcpSerialDevice::write(std::span<const uint8_t> bytes) {
    if (!open_)
        return -1;
    // An empty write completes at once and arms no timer.
    if (bytes.empty()) {
        if (listener_)
            listener_->writeCompleted();
        return 0;
    }
    qint64 written = 0;
    if (telnet_) {
        telnet_->send(bytes);
        const std::vector<uint8_t> out = telnet_->takeOutgoing();
        // The wire bytes can outnumber the caller's bytes, since Telnet escapes data; the return
        // value still counts the caller's.
        written = socket_.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    } else {
        written = socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    if (written < 0)
        return -1;
    ++writesOpen_;
    // Started only when idle, so a stream of writes cannot push the deadline back.
    if (!writeLimit_.isActive())
        writeLimit_.start(limits_.writeMillis);
    return static_cast<int>(bytes.size());
}

// A frame has left when Qt's buffer is drained into the system's socket buffer.
void QtTcpSerialDevice::onBytesWritten() {
    // Restarting on each progress makes the limit measure a stall, not the total transfer time.
    if (socket_.bytesToWrite() > 0) {
        // Still leaving: the limit counts from the last progress.
        if (writesOpen_ > 0)
            writeLimit_.start(limits_.writeMillis);
        return;
    }
    writeLimit_.stop();
    // One writeCompleted per counted write: three writes drained by one signal give three calls.
    for (int completed = std::exchange(writesOpen_, 0); completed > 0; --completed) {
        if (listener_)
            listener_->writeCompleted();
    }
}

void QtTcpSerialDevice::onNegotiationLimit() {
    // Checking the state makes a timer that fires after Ready or after close do nothing.
    if (telnet_ && telnet_->state() == Rfc2217Client::State::Negotiating)
        lose(tr("serwer nie odpowiedział na negocjację RFC 2217 w ciągu %1 s").arg(seconds(limits_.negotiateMillis)));
}

void QtTcpSerialDevice::onWriteLimit() {
    // After a drain or a close writesOpen_ is 0, so the timeout is ignored.
    if (writesOpen_ > 0)
        lose(tr("dane nie odchodzą od %1 s").arg(seconds(limits_.writeMillis)));
}

void QtTcpSerialDevice::setBaudRate(uint32_t baud) {
    // line_ keeps the latest request even on a raw port, so describeConnection compares what was
    // confirmed against it.
    line_.baudRate = baud;
    if (telnet_) {
        telnet_->setBaudRate(baud);
        flushTelnet();
    }
}

void QtTcpSerialDevice::setParity(Parity parity) {
    line_.parity = parity;
    if (telnet_) {
        telnet_->setParity(parity);
        flushTelnet();
    }
}

void QtTcpSerialDevice::setStopBits(StopBits stopBits) {
    line_.stopBits = stopBits;
    if (telnet_) {
        telnet_->setStopBits(stopBits);
        flushTelnet();
    }
}

void QtTcpSerialDevice::setDataBits(uint8_t dataBits) {
    line_.dataBits = dataBits;
    if (telnet_) {
        telnet_->setDataBits(dataBits);
        flushTelnet();
    }
}

void QtTcpSerialDevice::setDtr(bool on) {
    // DTR and RTS have no effect on a raw port.
    if (telnet_) {
        telnet_->setDtr(on);
        flushTelnet();
    }
}

void QtTcpSerialDevice::setRts(bool on) {
    if (telnet_) {
        telnet_->setRts(on);
        flushTelnet();
    }
}

bool QtTcpSerialDevice::cts() {
    // A raw port always reports CTS as false.
    return open_ && telnet_ && telnet_->cts();
}

void QtTcpSerialDevice::purgeInput() {
    if (!open_)
        return;
    // What is already here goes through the Telnet end (it may hold answers) but its data is dropped.
    const QByteArray bytes = socket_.readAll();
    // On a raw port the read bytes are simply dropped; with Telnet the server is also asked to
    // purge its own buffer.
    if (telnet_) {
        std::vector<uint8_t> dropped;
        telnet_->receive(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         dropped);
        telnet_->purgeServerInput();
        flushTelnet();
    }
}

bool QtTcpSerialDevice::settled() const {
    // True when closed or raw, so a caller waiting on it never waits for a line that cannot be
    // confirmed.
    return !open_ || !telnet_ || telnet_->lineConfirmed();
}

QString QtTcpSerialDevice::describeConnection() const {
    if (!open_)
        return failure_;
    if (!telnet_)
        return tr("Połączono z %1: połączenie bez Telnetu, ustawień linii nie można przesłać (ustawia je "
                  "konwerter).")
            .arg(address_);
    if (telnet_->state() != Rfc2217Client::State::Ready)
        return tr("Połączono z %1, serwer nie odpowiada na negocjację RFC 2217.").arg(address_);
    QString text = tr("Połączono z %1 (RFC 2217").arg(address_);
    if (!telnet_->serverSignature().empty())
        text += QStringLiteral(", ") + QString::fromStdString(telnet_->serverSignature()).left(60);
    text += QStringLiteral(").");
    const auto& c = telnet_->confirmed();
    // The four confirmed values are dereferenced only after lineConfirmed.
    if (settled()) {
        text += QLatin1Char(' ') +
                tr("Linia: %1.").arg(lineText(*c.baudRate, *c.dataBits, *c.parity, *c.stopBits));
        // Any field that differs from the latest request adds a sentence naming the requested
        // line.
        if (*c.baudRate != line_.baudRate || *c.dataBits != line_.dataBits || *c.parity != line_.parity ||
            *c.stopBits != line_.stopBits) {
            text += QLatin1Char(' ') +
                    tr("Serwer nie przyjął ustawień %1.")
                        .arg(lineText(line_.baudRate, line_.dataBits, line_.parity, line_.stopBits));
        }
    } else {
        text += QLatin1Char(' ') + tr("Serwer nie potwierdził ustawień linii.");
    }
    return text;
}

}  // namespace panlink
