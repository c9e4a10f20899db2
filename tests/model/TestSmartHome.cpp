/*
 * Runs FritzModel's smart-home loading and commands against a fake router through HomeFixture.
 * loadSmartHome() asks for GetGenericDeviceInfos index by index, while setSwitch() and
 * setHeating() show a busy text, send one command and reload on success. Two helpers read the
 * fake's logs: switchCommands() collects queries sent to homeautoswitch.lua, and deviceRequests()
 * counts device-info calls. Comparing those counts shows how far a walk went and whether a reload
 * followed. Each test builds its own fixture, while the SettingsSandbox member lives for the whole
 * run.
 */
#include "HomeFixture.h"
#include "fakerouter/FakeLogin.h"
#include "support/SettingsSandbox.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Collects the queries of all requests to homeautoswitch.lua, in the order the router received
// them.
QList<QUrlQuery> switchCommands(const FakeRouter& router)
{
    QList<QUrlQuery> commands;
    for (const auto& request : router.requests()) {
        if (request.path == "/webservices/homeautoswitch.lua"_L1)
            commands.append(QUrlQuery(request.query));
    }
    return commands;
}

int deviceRequests(const FakeHome& home)
{
    // Failed calls are counted too, since the last request of a walk is the one that fails.
    return int(home.calls(FakeHome::homeautoURL, u"GetGenericDeviceInfos"_s).size());
}

} // namespace

// The smart-home devices of the fake router: the index walk, switching plugs, thermostats.
class TestSmartHome : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void walksUntilTheFirstFailure()
    {
        HomeFixture f;
        f.home.setSmartDevices({FakeHome::plug(u"11657 0272633"_s, u"Kaffee"_s, true, 1234, 5678),
                                FakeHome::thermostat(u"09995 0123456"_s, u"Bad"_s, 195, 215),
                                FakeHome::sensor(u"09995 0999999"_s, u"Keller"_s, 123),
                                FakeHome::absentDevice(u"11657 0000001"_s, u"Garten"_s)});
        f.await(f.model.loadSmartHome());
        const auto devices = f.model.smartDevices();
        QCOMPARE(devices.size(), 4);
        // Four devices take five requests: the walk asks for index 4, gets a failure and stops
        // there.
        QCOMPARE(deviceRequests(f.home), 5);
        // Raw values are scaled. Power 1234 is in hundredths, giving 12.34. Thermostat 195 and 215
        // and sensor 123 are in tenths, giving 19.5, 21.5 and 12.3. Energy 5678 is kept as is.
        QCOMPARE(devices[0].power, 12.34);
        QCOMPARE(devices[0].energy, 5678.0);
        QCOMPARE(devices[0].switchState, u"ON"_s);
        QCOMPARE(devices[1].hkrIs, 19.5);
        QCOMPARE(devices[1].hkrSet, 21.5);
        QCOMPARE(devices[2].temperature, 12.3);
        // A sensor has no switch state, and the absent device reports no power.
        QVERIFY(!devices[2].switchState);
        QVERIFY(!devices[3].present);
        QVERIFY(!devices[3].power);
    }

    void failingFirstIndexEmptiesTheList()
    {
        HomeFixture f;
        // The list from before is replaced by an empty one when index 0 already fails, after a
        // single request.
        f.model.setSmartDevices({SmartDevice{u"1"_s, u"old"_s, {}, true, {}, {}, {}, {}, {}, {}}});
        f.await(f.model.loadSmartHome());
        QVERIFY(f.model.smartDevices().isEmpty());
        QCOMPARE(deviceRequests(f.home), 1);
    }

    void readsAtMost64()
    {
        HomeFixture f;
        QList<FakeHome::Leaves> many;
        // With 70 sensors the walk stops after 64 requests, without waiting for a failure.
        for (int i = 0; i < 70; ++i)
            many.append(FakeHome::sensor(QString::number(i), u"S"_s, 200));
        f.home.setSmartDevices(many);
        f.await(f.model.loadSmartHome());
        QCOMPARE(f.model.smartDevices().size(), 64);
        QCOMPARE(deviceRequests(f.home), 64);
    }

    void switchesAPlugThenReloads()
    {
        HomeFixture f;
        f.home.setSmartDevices({FakeHome::plug(u"11657 0272633"_s, u"Kaffee"_s, false, 0, 0)});
        f.await(f.model.loadSmartHome());
        QElapsedTimer clock;
        clock.start();
        f.model.setSwitch(f.model.smartDevices().first(), true);
        // The busy text is already set when setSwitch() returns, before the router has answered.
        QCOMPARE(f.model.busy(), u"Schalten"_s);
        QVERIFY(f.actionEnds());
        // The action takes at least 600 ms from the call to its end.
        QVERIFY(clock.elapsed() >= 600);
        const auto calls = f.home.calls(FakeHome::homeautoURL, u"SetSwitch"_s);
        QCOMPARE(calls.size(), 1);
        // The AIN is sent as given, blank included, unlike the thermostat command below.
        QCOMPARE(calls[0].value(u"NewAIN"_s), u"11657 0272633"_s);
        QCOMPARE(calls[0].value(u"NewSwitchState"_s), u"ON"_s);
        // The reload after switching shows the router's new state.
        QCOMPARE(f.model.smartDevices().first().switchState, u"ON"_s);
    }

    void refusedSwitchIsFlashedWithoutReload()
    {
        HomeFixture f;
        f.home.setSmartDevices({FakeHome::plug(u"1"_s, u"Kaffee"_s, false, 0, 0)});
        f.await(f.model.loadSmartHome());
        // From here on, SetSwitch answers with a router fault, which the model reports as error
        // 714.
        f.home.fail(FakeHome::homeautoURL, u"SetSwitch"_s);
        f.model.setSwitch(f.model.smartDevices().first(), false);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.lastMessage(), u"Schalten: FRITZ!Box-Fehler 714"_s);
        QCOMPARE(deviceRequests(f.home), 2); // the first load only
    }

    void thermostatCommandsGoThroughTheSessionLogin_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("command");
        // Half-degree steps: 21.25 doubles to 42.5, which rounds away from zero to 43. 0 and 100
        // map to the off and fully-on codes.
        QTest::newRow("21.25 rounds half away from zero") << 21.25 << u"43"_s;
        QTest::newRow("off") << 0.0 << u"253"_s;
        QTest::newRow("fully on") << 100.0 << u"254"_s;
    }
    void thermostatCommandsGoThroughTheSessionLogin()
    {
        QFETCH(double, celsius);
        QFETCH(QString, command);
        HomeFixture f;
        // Sets up a session login on the fake router that accepts admin with the model's own
        // password.
        FakeLogin login(f.router);
        login.setCredentials(u"admin"_s, f.model.password());
        f.home.setSmartDevices({FakeHome::thermostat(u"09995 0123456"_s, u"Bad"_s, 195, 215)});
        f.await(f.model.loadSmartHome());
        QElapsedTimer clock;
        clock.start();
        f.model.setHeating(f.model.smartDevices().first(), celsius);
        QCOMPARE(f.model.busy(), u"Thermostat"_s);
        QVERIFY(f.actionEnds());
        // The thermostat action takes at least 800 ms.
        QVERIFY(clock.elapsed() >= 800);
        QVERIFY(!f.model.lastMessage());
        const auto commands = switchCommands(f.router);
        QCOMPARE(commands.size(), 1);
        // In the command URL the AIN loses its blank.
        QCOMPARE(commands[0].queryItemValue(u"ain"_s), u"099950123456"_s);
        QCOMPARE(commands[0].queryItemValue(u"switchcmd"_s), u"sethkrtsoll"_s);
        QCOMPARE(commands[0].queryItemValue(u"param"_s), command);
        QCOMPARE(deviceRequests(f.home), 4); // two for the first load, two for the reload
    }

    void refusedThermostatCommandIsFlashed()
    {
        HomeFixture f;
        FakeLogin login(f.router);
        login.setCredentials(u"admin"_s, f.model.password());
        f.home.setSmartDevices({FakeHome::thermostat(u"09995 0123456"_s, u"Bad"_s, 195, 215)});
        f.await(f.model.loadSmartHome());
        f.model.setHeating(f.model.smartDevices().first(), 20);
        QVERIFY(f.actionEnds());
        // The router forgets the session; the client still holds it.
        login.endSessions();
        f.model.setHeating(f.model.smartDevices().first(), 20);
        QVERIFY(f.actionEnds());
        // The stale session id draws a 403, which is shown as the action's message.
        QCOMPARE(f.model.lastMessage(), u"Thermostat: HTTP-Fehler 403"_s);
        QCOMPARE(deviceRequests(f.home), 4); // no reload after the refusal
    }
};

QTEST_MAIN(TestSmartHome)
#include "TestSmartHome.moc"
