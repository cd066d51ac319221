#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace panlink {

// Translates the port names the settings records keep ("Com1".."Com6") to serial devices of this machine:
// the variable PANLINK_PORT_COM2 first, then the setting "PortMap/Com2", then the available serial devices
// in order (the first for Com1, the second for Com2...). A device path is taken as it is; on Windows the
// name is the device. Any of them may also be a serial port over the network, "tcp://HOST:PORT" or
// "rfc2217://HOST:PORT" (on Windows too).
class PortMap {
public:
    explicit PortMap(QSettings* settings = nullptr) : settings_(settings) {}

    // The device for a name; empty when nothing maps to it.
    QString resolve(const QString& name) const;

    // The setting "PortAllowance/Com2": milliseconds a port adds to every answer's round trip (a network
    // line), added to each response timer interval while it is open. 0 when unset.
    int responseAllowance(const QString& name) const;
    static constexpr int kMaxResponseAllowance = 60000;

    // The network address a port name is mapped to in the settings ("PortMap/Com2"), empty when it is mapped
    // to nothing or to a local device; and setting or clearing it (the configuration dialog).
    static QString networkAddress(const QSettings& settings, int comNumber);
    static void setNetworkAddress(QSettings& settings, int comNumber, const QString& address);

    // The devices the defaults are taken from; by default the serial ports the system lists, by location.
    void setAvailableDevices(QStringList devices) { available_ = std::move(devices); }
    static QStringList systemDevices();

private:
    QSettings* settings_;
    std::optional<QStringList> available_;
};

}  // namespace panlink
