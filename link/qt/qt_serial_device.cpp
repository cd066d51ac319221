#include "link/qt/qt_serial_device.h"

#include <QByteArray>
#include <utility>

#include "link/rfc2217_port_name.h"

namespace panlink {

namespace {

QSerialPort::Parity toQt(Parity parity) {
    switch (parity) {
        case Parity::None:
            return QSerialPort::NoParity;
        case Parity::Odd:
            return QSerialPort::OddParity;
        case Parity::Even:
            return QSerialPort::EvenParity;
        case Parity::Mark:
            return QSerialPort::MarkParity;
        case Parity::Space:
            return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(StopBits stopBits) {
    switch (stopBits) {
        case StopBits::One:
            return QSerialPort::OneStop;
        case StopBits::OneAndHalf:
            return QSerialPort::OneAndHalfStop;
        case StopBits::Two:
            return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::DataBits dataBitsToQt(uint8_t bits) {
    switch (bits) {
        case 5:
            return QSerialPort::Data5;
        case 6:
            return QSerialPort::Data6;
        case 7:
            return QSerialPort::Data7;
        default:
            return QSerialPort::Data8;
    }
}

}  // namespace

QtSerialDevice::QtSerialDevice(PortMap map, QObject* parent) : QObject(parent), map_(std::move(map)) {
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialDevice::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialDevice::onError);
    connect(&port_, &QSerialPort::bytesWritten, this, &QtSerialDevice::onBytesWritten);
}

QtSerialDevice::~QtSerialDevice() {
    if (port_.isOpen())
        port_.close();
}

void QtSerialDevice::setListener(SerialListener* listener) {
    listener_ = listener;
    if (network_)
        network_->setListener(listener);
}

bool QtSerialDevice::open(const std::string& name, const LineSettings& line) {
    close();
    // Later in the event loop: the open may come from inside a call of the last network port.
    if (network_)
        network_.release()->deleteLater();
    line_ = line;
    allowance_ = Millis(map_.responseAllowance(QString::fromStdString(name)));
    const QString device = map_.resolve(QString::fromStdString(name));
    if (device.isEmpty()) {
        lastError_ = QStringLiteral("no device for %1").arg(QString::fromStdString(name));
        return false;
    }
    devicePath_ = device;
    if (isNetworkPortName(device.toStdString())) {
        network_ = std::make_unique<QtTcpSerialDevice>();
        network_->setListener(listener_);
        const bool opened = network_->open(device.toStdString(), line);
        lastError_ = QString::fromStdString(network_->failureText());
        return opened;
    }
    port_.setPortName(device);
    applyLine();
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        lastError_ = port_.errorString();
        port_.clearError();
        return false;
    }
    // A pseudo-terminal refuses some of the line settings; what it takes is enough to carry the bytes.
    applyLine();
    port_.clearError();
    return true;
}

void QtSerialDevice::close() {
    // The network port stays until the next open, so that its failure can still be read.
    if (network_)
        network_->close();
    writesOpen_ = 0;
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

int QtSerialDevice::write(std::span<const uint8_t> bytes) {
    if (network_)
        return network_->write(bytes);
    if (!port_.isOpen())
        return -1;
    const qint64 written =
        port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written < 0)
        return -1;
    if (written == 0) {
        // Nothing to send: Qt will not signal, so the write is complete at once.
        if (listener_)
            listener_->writeCompleted();
        return 0;
    }
    ++writesOpen_;
    return static_cast<int>(written);
}

// The frame has left when Qt's output buffer is drained into the system's: the system sends it on at the
// line's pace, well within the answer window the protocols allow.
void QtSerialDevice::onBytesWritten() {
    if (writesOpen_ == 0 || port_.bytesToWrite() > 0)
        return;
    // A listener may write again from inside the call: only the writes made before it are completed here.
    for (int completed = std::exchange(writesOpen_, 0); completed > 0; --completed) {
        if (listener_)
            listener_->writeCompleted();
    }
}

void QtSerialDevice::applyLine() {
    port_.setBaudRate(static_cast<qint32>(line_.baudRate));
    port_.setParity(toQt(line_.parity));
    port_.setStopBits(toQt(line_.stopBits));
    port_.setDataBits(dataBitsToQt(line_.dataBits));
    if (port_.isOpen())
        port_.clearError();
}

void QtSerialDevice::setBaudRate(uint32_t baud) {
    if (network_)
        network_->setBaudRate(baud);
    line_.baudRate = baud;
    applyLine();
}

void QtSerialDevice::setParity(Parity parity) {
    if (network_)
        network_->setParity(parity);
    line_.parity = parity;
    applyLine();
}

void QtSerialDevice::setStopBits(StopBits stopBits) {
    if (network_)
        network_->setStopBits(stopBits);
    line_.stopBits = stopBits;
    applyLine();
}

void QtSerialDevice::setDataBits(uint8_t dataBits) {
    if (network_)
        network_->setDataBits(dataBits);
    line_.dataBits = dataBits;
    applyLine();
}

void QtSerialDevice::setDtr(bool on) {
    if (network_)
        return network_->setDtr(on);
    if (!port_.isOpen())
        return;
    port_.setDataTerminalReady(on);
    port_.clearError();
}

void QtSerialDevice::setRts(bool on) {
    if (network_)
        return network_->setRts(on);
    if (!port_.isOpen())
        return;
    port_.setRequestToSend(on);
    port_.clearError();
}

bool QtSerialDevice::cts() {
    if (network_)
        return network_->cts();
    if (!port_.isOpen())
        return false;
    const bool on = port_.pinoutSignals().testFlag(QSerialPort::ClearToSendSignal);
    port_.clearError();
    return on;
}

void QtSerialDevice::purgeInput() {
    if (network_)
        return network_->purgeInput();
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);
    port_.clearError();
}

void QtSerialDevice::onReadyRead() {
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty() || !listener_)
        return;
    listener_->bytesReceived(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                      static_cast<std::size_t>(bytes.size())));
}

void QtSerialDevice::onError(QSerialPort::SerialPortError error) {
    // Only a device that went away ends the port; refused line and modem-line calls are not failures here.
    // A read that fails outright means the same: the other end of a pseudo-terminal hung up, or the adapter
    // is gone, and the read notifier would otherwise fire without end.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    lastError_ = port_.errorString();
    writesOpen_ = 0;
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    if (listener_)
        listener_->deviceLost();
}

}  // namespace panlink
