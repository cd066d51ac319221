#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace panlink {

// Translates the port names the settings records keep ("Com1".."Com6") to serial devices of this machine:
// the variable PANLINK_PORT_COM2 first, then the setting "PortMap/Com2", then the available serial devices
// in order (the first for Com1, the second for Com2...). A device path is taken as it is; on Windows the
// name is the device.
class PortMap {
public:
    explicit PortMap(QSettings* settings = nullptr) : settings_(settings) {}

    // The device for a name; empty when nothing maps to it.
    QString resolve(const QString& name) const;

    // The devices the defaults are taken from; by default the serial ports the system lists, by location.
    void setAvailableDevices(QStringList devices) { available_ = std::move(devices); }
    static QStringList systemDevices();

private:
    QSettings* settings_;
    std::optional<QStringList> available_;
};

}  // namespace panlink
