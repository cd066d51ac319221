/*
 * Checks that PortMap turns a "ComN" name into a device path, taking an environment variable
 * first, then a PortMap settings key, then the name's position in the available device list, and
 * passes an existing path through unchanged. It also checks that link settings are stored in
 * QSettings as raw record bytes and read back unchanged, and that a missing or malformed value
 * makes loading fall back to defaults.
 */
#include "link/qt/port_map.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "link/qt/link_settings_qt.h"
#include "tests/qt/link/qt_app.h"

namespace panlink {
namespace {

TEST(PortMap, namesGoToDevicesByVariableSettingThenOrder) {
    testing::qtApplication();
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("PortMap/Com2", "/dev/ttyUSB7");
    settings.setValue("PortMap/Com3", "/dev/ttyS9");
    // The settings key for Com3 names /dev/ttyS9, yet resolve("Com3") returns this path, so the
    // variable outranks the key; it is removed at the end so other tests see no mapping.
    qputenv("PANLINK_PORT_COM3", "/dev/pts/42");

    PortMap map(&settings);
    map.setAvailableDevices({"/dev/ttyS0", "/dev/ttyUSB0"});
    // Com1 has no key and no variable, so it takes the first available device, index 0.
    EXPECT_EQ(map.resolve("Com1"), "/dev/ttyS0");
    // The lowercase name still reaches the Com2 key, so name lookup ignores case.
    EXPECT_EQ(map.resolve("com2"), "/dev/ttyUSB7");
    EXPECT_EQ(map.resolve("Com3"), "/dev/pts/42");
    // Com4 would need a fourth device in order, and only two are available, so the result is
    // empty.
    EXPECT_EQ(map.resolve("Com4"), "");
    EXPECT_EQ(map.resolve("/dev/ttyACM0"), "/dev/ttyACM0");
    EXPECT_EQ(map.resolve(""), "");

    PortMap withoutSettings;
    withoutSettings.setAvailableDevices({"/dev/ttyS0", "/dev/ttyUSB0"});
    // With no settings, Com2 falls back to the second device in the list.
    EXPECT_EQ(withoutSettings.resolve("Com2"), "/dev/ttyUSB0");
    qunsetenv("PANLINK_PORT_COM3");
}

TEST(LinkSettingsQt, recordsAreStoredByteForByte) {
    testing::qtApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    LinkSettings modem = defaultLinkSettings(PortRole::Modem);
    modem.port.portName.assign("Com5");
    modem.port.baud = 8;
    modem.modemName.assign("Orvex V56");
    modem.init1.assign("E0V1Q0&D2\\N0\\V2");
    modem.padding279 = 0x7F;
    {
        QSettings settings(file, QSettings::IniFormat);
        saveLinkSettings(settings, PortRole::Modem, modem);
        // PortRS is given a plain string, so the Direct record below cannot be read and defaults
        // are used.
        settings.setValue("PortRS", QStringLiteral("not a record"));
    }
    QSettings settings(file, QSettings::IniFormat);
    const StoredValue stored = storedLinkSettings(settings, PortRole::Modem);
    ASSERT_EQ(stored.state, StoredValue::State::Present);
    const auto bytes = modem.encode();
    EXPECT_EQ(stored.bytes, std::vector<uint8_t>(bytes.begin(), bytes.end()));

    const auto loadedModem = loadLinkSettings(settings, PortRole::Modem);
    EXPECT_FALSE(loadedModem.usedDefaults);
    EXPECT_EQ(loadedModem.settings.encode(), bytes);  // the forced line parameters were already in place

    const auto direct = loadLinkSettings(settings, PortRole::Direct);
    EXPECT_TRUE(direct.usedDefaults);
    EXPECT_EQ(direct.settings.port.portName.text(), "Com2");

    settings.remove("PortRS");
    EXPECT_EQ(storedLinkSettings(settings, PortRole::Direct).state, StoredValue::State::Absent);
    // A 300-byte value is present but is not accepted as a record, so loading again uses defaults.
    settings.setValue("PortRS", QByteArray(300, 'x'));
    EXPECT_TRUE(loadLinkSettings(settings, PortRole::Direct).usedDefaults);
}

}  // namespace
}  // namespace panlink
