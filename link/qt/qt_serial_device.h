#pragma once

#include <QObject>
#include <QSerialPort>
#include <memory>

#include "link/qt/port_map.h"
#include "link/qt/tcp_serial_device.h"
#include "link/serial_device.h"

namespace panlink {

// The engine's serial device on QSerialPort. Incoming bytes and a vanished device are handed to the listener
// from the Qt event loop. Modem-line calls a device refuses (a pseudo-terminal has no DTR, RTS or CTS) are
// ignored and leave the port open. A name the port map turns into a network port ("tcp://HOST:PORT",
// "rfc2217://HOST:PORT") is opened on a QtTcpSerialDevice instead, and every call goes there while it is in
// use.
class QtSerialDevice : public QObject, public SerialDevice {
    Q_OBJECT

public:
    explicit QtSerialDevice(PortMap map = PortMap(), QObject* parent = nullptr);
    ~QtSerialDevice() override;

    void setListener(SerialListener* listener) override;
    bool open(const std::string& name, const LineSettings& line) override;
    void close() override;
    bool isOpen() const override { return network_ ? network_->isOpen() : port_.isOpen(); }
    int write(std::span<const uint8_t> bytes) override;
    void setBaudRate(uint32_t baud) override;
    void setParity(Parity parity) override;
    void setStopBits(StopBits stopBits) override;
    void setDataBits(uint8_t dataBits) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool cts() override;
    void purgeInput() override;
    std::string failureText() const override { return network_ ? network_->failureText() : std::string(); }
    Millis responseAllowance() const override { return allowance_; }

    // The device the last open went to (after the port map), for messages and tests.
    QString devicePath() const { return devicePath_; }
    QString lastError() const { return lastError_; }
    // The Qt port behind the adapter: what it was asked for, where the device cannot show it (a
    // pseudo-terminal keeps no parity).
    const QSerialPort& serialPort() const { return port_; }
    // The network port the last open went to, while it is the one in use.
    QtTcpSerialDevice* networkPort() const { return network_.get(); }

private:
    void applyLine();
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void onBytesWritten();

    PortMap map_;
    QSerialPort port_;
    std::unique_ptr<QtTcpSerialDevice> network_;
    Millis allowance_{0};
    SerialListener* listener_ = nullptr;
    LineSettings line_;
    QString devicePath_;
    QString lastError_;
    // Writes whose bytes are still in Qt's output buffer: each hears its own completion once the buffer
    // drains.
    int writesOpen_ = 0;
};

}  // namespace panlink
