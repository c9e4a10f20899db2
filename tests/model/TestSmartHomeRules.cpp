/*
 * Checks SmartHomeRules::fromInfo and SmartHomeRules::heatingCommand. fromInfo turns one
 * GetGenericDeviceInfos answer, as a map of leaves, and the device's list index into a
 * SmartDevice. heatingCommand turns a wanted temperature in degrees Celsius into the thermostat
 * command number. Devices are compared whole; the positional fields are AIN, name, product,
 * present, switch state, power, energy, temperature, thermostat actual and thermostat set value.
 */
#include "model/SmartHomeRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

// How one "GetGenericDeviceInfos" answer becomes a device, and the thermostat's command values.
class TestSmartHomeRules : public QObject
{
    Q_OBJECT
private slots:
    void readsPlug()
    {
        const XMLLeaves::Map info{
            {u"NewAIN"_s, u"11657 0272633"_s},           {u"NewDeviceName"_s, u"Kaffee"_s},
            {u"NewProductName"_s, u"FRITZ!DECT 200"_s},  {u"NewPresent"_s, u"CONNECTED"_s},
            {u"NewSwitchIsEnabled"_s, u"ENABLED"_s},     {u"NewSwitchState"_s, u"ON"_s},
            {u"NewMultimeterIsEnabled"_s, u"ENABLED"_s}, {u"NewMultimeterPower"_s, u"1234"_s},
            {u"NewMultimeterEnergy"_s, u"5678"_s},       {u"NewTemperatureIsEnabled"_s, u"ENABLED"_s},
            {u"NewTemperatureCelsius"_s, u"215"_s}};
        const auto device = SmartHomeRules::fromInfo(info, 0);
        // CONNECTED reads as present, power 1234 becomes 12.34 and temperature 215 becomes 21.5.
        // Both thermostat fields stay empty because NewHkrIsEnabled is absent.
        QCOMPARE(device, (SmartDevice{u"11657 0272633"_s, u"Kaffee"_s, u"FRITZ!DECT 200"_s, true, u"ON"_s,
                                      12.34, 5678.0, 21.5, std::nullopt, std::nullopt}));
    }

    void fallsBackForMissingFields()
    {
        // Index 2 fills in the AIN as 2 and the name as Gerät 3, counting from one. The product
        // becomes an empty string, not an absent value.
        const auto device = SmartHomeRules::fromInfo({{u"NewPresent"_s, u"DISCONNECTED"_s}}, 2);
        QCOMPARE(device, (SmartDevice{u"2"_s, u"Gerät 3"_s, u""_s, false, {}, {}, {}, {}, {}, {}}));
    }

    // Each value only counts while its "...IsEnabled" flag reads exactly ENABLED.
    void ignoresDisabledValues()
    {
        // DISABLED and lower-case enabled both fail the check. Values with no flag at all, here
        // temperature and thermostat actual, are dropped as well. Without NewPresent the device is
        // not present.
        const XMLLeaves::Map info{
            {u"NewSwitchIsEnabled"_s, u"DISABLED"_s},    {u"NewSwitchState"_s, u"ON"_s},
            {u"NewMultimeterIsEnabled"_s, u"enabled"_s}, {u"NewMultimeterPower"_s, u"1234"_s},
            {u"NewMultimeterEnergy"_s, u"5678"_s},       {u"NewTemperatureCelsius"_s, u"215"_s},
            {u"NewHkrIsTemperature"_s, u"200"_s}};
        const auto device = SmartHomeRules::fromInfo(info, 0);
        QCOMPARE(device, (SmartDevice{u"0"_s, u"Gerät 1"_s, u""_s, false, {}, {}, {}, {}, {}, {}}));
    }

    void readsThermostat_data()
    {
        QTest::addColumn<QString>("valve");
        QTest::addColumn<QString>("setTemperature");
        QTest::addColumn<std::optional<double>>("hkrSet");
        // The valve status decides before the set temperature: CLOSED gives 0 and OPEN gives 100.
        // TEMP, or no status at all, uses the value in tenths, so 215 gives 21.5.
        QTest::newRow("closed is off") << u"CLOSED"_s << u"215"_s << std::optional(0.0);
        QTest::newRow("open is fully on") << u"OPEN"_s << u"215"_s << std::optional(100.0);
        QTest::newRow("temperature") << u"TEMP"_s << u"215"_s << std::optional(21.5);
        QTest::newRow("no valve status") << u""_s << u"170"_s << std::optional(17.0);
        // A set temperature that is not a finite number leaves hkrSet empty, while hkrIs still
        // reads 19.5.
        QTest::newRow("not a number") << u"TEMP"_s << u"n/a"_s << std::optional<double>();
        QTest::newRow("not finite") << u"TEMP"_s << u"inf"_s << std::optional<double>();
    }
    void readsThermostat()
    {
        QFETCH(QString, valve);
        QFETCH(QString, setTemperature);
        QFETCH(std::optional<double>, hkrSet);
        XMLLeaves::Map info{{u"NewHkrIsEnabled"_s, u"ENABLED"_s},
                            {u"NewHkrIsTemperature"_s, u"195"_s},
                            {u"NewHkrSetTemperature"_s, setTemperature}};
        // An empty valve column leaves the key out of the map, instead of storing an empty value.
        if (!valve.isEmpty())
            info.insert(u"NewHkrSetVentilStatus"_s, valve);
        const auto device = SmartHomeRules::fromInfo(info, 0);
        QCOMPARE(device.hkrIs, std::optional(19.5));
        QCOMPARE(device.hkrSet, hkrSet);
    }

    void commandValues_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<int>("command");
        // The command is degrees times two, rounded half away from zero and limited to 16..56. So
        // 21.3 gives 42.6 and then 43, 4.5 gives 9 and then 16, and 30 gives 60 and then 56.
        QTest::newRow("21.5") << 21.5 << 43;
        QTest::newRow("21.3 rounds") << 21.3 << 43;
        QTest::newRow("21.25 rounds half away from zero") << 21.25 << 43;
        QTest::newRow("8 is the lowest") << 8.0 << 16;
        QTest::newRow("below 8") << 4.5 << 16;
        QTest::newRow("8.5") << 8.5 << 17;
        QTest::newRow("28") << 28.0 << 56;
        QTest::newRow("30 is capped") << 30.0 << 56;
        QTest::newRow("99.9 is capped") << 99.9 << 56;
        // 0 and -3 give the off code 253; 100 and 120 give the fully-on code 254.
        QTest::newRow("0 is off") << 0.0 << 253;
        QTest::newRow("negative is off") << -3.0 << 253;
        QTest::newRow("100 is fully on") << 100.0 << 254;
        QTest::newRow("above 100") << 120.0 << 254;
    }
    void commandValues()
    {
        QFETCH(double, celsius);
        QFETCH(int, command);
        QCOMPARE(SmartHomeRules::heatingCommand(celsius), command);
    }
};

QTEST_GUILESS_MAIN(TestSmartHomeRules)
#include "TestSmartHomeRules.moc"
