/*
 * Resolves record port names to device paths through the environment, the settings and the
 * system's serial port list. It also reads the per-port response allowance and reads and writes
 * the network address settings. resolve returns names containing a slash, and names that are not
 * ComN, unchanged. For ComN it checks the environment variable first, then the "PortMap/ComN"
 * setting.
 */
#include "link/qt/port_map.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

#include "link/rfc2217_port_name.h"

namespace panlink {

QStringList PortMap::systemDevices() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    // Sorting by location keeps the device that a Com number picks the same from call to call.
    std::sort(devices.begin(), devices.end());
    return devices;
}

namespace {

// The number of a "ComN" name, or 0.
int comNumber(const QString& name) {
    static const QRegularExpression comName(QStringLiteral("^com([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(name);
    // "COM3" and "com3" match. "Com3a" and "Com0" both give 0, so they are passed through as
    // unmapped names.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

QString PortMap::resolve(const QString& name) const {
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return name;
    const int number = comNumber(name);
    if (number == 0)
        return name;

    QString mapped = qEnvironmentVariable(qPrintable(QStringLiteral("PANLINK_PORT_COM%1").arg(number)));
    if (mapped.isEmpty() && settings_)
        mapped = settings_->value(QStringLiteral("PortMap/Com%1").arg(number)).toString();
#ifdef Q_OS_WIN
    // The name is the device, unless it is mapped to a port over the network.
    return isNetworkPortName(mapped.toStdString()) ? mapped : name;
#else
    if (!mapped.isEmpty())
        return mapped;
    // Com2 takes the second device. A number beyond the list, such as Com5 with three devices,
    // gives an empty result, and the open then fails with no device.
    const QStringList devices = available_.value_or(systemDevices());
    if (number >= 1 && number <= devices.size())
        return devices.at(number - 1);
    return {};
#endif
}

int PortMap::responseAllowance(const QString& name) const {
    const int number = comNumber(name);
    if (number == 0 || !settings_)
        return 0;
    bool ok = false;
    const int millis = settings_->value(QStringLiteral("PortAllowance/Com%1").arg(number)).toInt(&ok);
    // A non-numeric value gives 0. Numbers are clamped to 0..60000, so -5 becomes 0 and 90000
    // becomes 60000.
    return ok ? std::clamp(millis, 0, kMaxResponseAllowance) : 0;
}

QString PortMap::networkAddress(const QSettings& settings, int comNumber) {
    const QString mapped = settings.value(QStringLiteral("PortMap/Com%1").arg(comNumber)).toString();
    // A local device path mapped under the key gives an empty result here.
    return isNetworkPortName(mapped.toStdString()) ? mapped : QString();
}

void PortMap::setNetworkAddress(QSettings& settings, int comNumber, const QString& address) {
    const QString key = QStringLiteral("PortMap/Com%1").arg(comNumber);
    // A non-empty address replaces whatever mapping was there, a local device included.
    if (!address.isEmpty()) {
        settings.setValue(key, address);
    } else if (isNetworkPortName(settings.value(key).toString().toStdString())) {
        // Clearing the address leaves a local device the port is mapped to alone.
        settings.remove(key);
    }
}

}  // namespace panlink
