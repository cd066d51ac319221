#include "link/qt/port_map.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

namespace panlink {

QStringList PortMap::systemDevices() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    std::sort(devices.begin(), devices.end());
    return devices;
}

QString PortMap::resolve(const QString& name) const {
#ifdef Q_OS_WIN
    return name;
#else
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return name;
    static const QRegularExpression comName(QStringLiteral("^com([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(name);
    if (!match.hasMatch())
        return name;
    const int number = match.captured(1).toInt();

    const QString fromEnvironment =
        qEnvironmentVariable(qPrintable(QStringLiteral("PANLINK_PORT_COM%1").arg(number)));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (settings_) {
        const QString fromSettings = settings_->value(QStringLiteral("PortMap/Com%1").arg(number)).toString();
        if (!fromSettings.isEmpty())
            return fromSettings;
    }
    const QStringList devices = available_.value_or(systemDevices());
    if (number >= 1 && number <= devices.size())
        return devices.at(number - 1);
    return {};
#endif
}

}  // namespace panlink
