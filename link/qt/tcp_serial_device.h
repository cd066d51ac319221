#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <vector>

#include "link/rfc2217_client.h"
#include "link/serial_device.h"

namespace panlink {

// The engine's serial device on a TCP connection to a serial-to-Ethernet converter (or a panel's network
// module), chosen by the port name: "tcp://HOST:PORT" carries the bytes as they are, "rfc2217://HOST:PORT"
// speaks Telnet with the COM-PORT option (RFC 2217) and sets the converter's line as a local port would be
// set. Opening waits for the connection (within its limit, so that an address that does not answer is
// reported as a port that did not open). The Telnet options are settled after it, in the event loop; bytes
// written meanwhile wait for the line settings. A server that refuses the COM-PORT option or does not answer
// within the limit, and a connection that breaks or stops taking bytes later, are reported as a lost device,
// so the link ends the transfer; the next open connects again. Every failure is described with the address.
class QtTcpSerialDevice : public QObject, public SerialDevice {
    Q_OBJECT

public:
    struct Limits {
        int connectMillis = 3000;    // name lookup and connection
        int negotiateMillis = 3000;  // the server's answer to the COM-PORT option
        int writeMillis = 3000;      // bytes handed over must reach the system's socket buffer by then
        int unacknowledgedMillis = 10000;  // sent bytes the peer has not acknowledged end the connection
    };

    explicit QtTcpSerialDevice(QObject* parent = nullptr);
    ~QtTcpSerialDevice() override;

    void setLimits(const Limits& limits) { limits_ = limits; }

    void setListener(SerialListener* listener) override { listener_ = listener; }
    // `name` is the network port name itself ("rfc2217://10.0.0.5:4001").
    bool open(const std::string& name, const LineSettings& line) override;
    void close() override;
    bool isOpen() const override { return open_; }
    int write(std::span<const uint8_t> bytes) override;
    void setBaudRate(uint32_t baud) override;
    void setParity(Parity parity) override;
    void setStopBits(StopBits stopBits) override;
    void setDataBits(uint8_t dataBits) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool cts() override;
    void purgeInput() override;
    std::string failureText() const override { return failure_.toStdString(); }

    QString address() const { return address_; }
    // Whether there is nothing more to wait for: the server confirmed the line (or the port is raw), or the
    // connection is gone.
    bool settled() const;
    // What the connection is, for the configuration dialog's test: where it goes, what the server confirmed,
    // or why it failed.
    QString describeConnection() const;

private:
    void onReadyRead();
    void onBytesWritten();
    void onSocketFailed();
    void onWriteLimit();
    void onNegotiationLimit();
    // Sends what the Telnet end has to say (answers, settings).
    void flushTelnet();
    void lose(const QString& reason);
    void fail(const QString& reason);

    QTcpSocket socket_;
    QTimer writeLimit_;
    QTimer negotiationLimit_;
    Limits limits_;
    SerialListener* listener_ = nullptr;
    std::optional<Rfc2217Client> telnet_;
    LineSettings line_;
    QString address_;
    QString failure_;
    bool open_ = false;
    bool cts_ = false;
    int writesOpen_ = 0;
};

}  // namespace panlink
