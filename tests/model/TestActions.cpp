/*
 * Tests how FritzModel runs user actions. perform() takes a label and an action and shows the
 * label in busy() while the action's task runs; a failed result is flashed into lastMessage() as
 * "label: message". Actions built by after() wait a chosen time and then return a fixed result, so
 * each test controls when its action ends. The cases cover a successful run, a flashed failure,
 * two overlapping actions and two flashes close together. One data-driven case checks that every
 * labelled action, run without a router client, ends with the no-credentials error.
 */
#include "model/FritzModel.h"
#include "model/QueuedConfirmer.h"
#include "support/SettingsSandbox.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Builds an action whose coroutine sleeps for delay and then returns the captured result; for
// example, after(100ms, {}) succeeds after about 100 ms.
FritzModel::Action after(std::chrono::milliseconds delay, TR064Result<void> result)
{
    return [delay, result]() -> QCoro::Task<TR064Result<void>> {
        co_await QCoro::sleepFor(delay);
        co_return result;
    };
}
} // namespace

// User actions: the busy label while they run, the failure text for 4 s.
class TestActions : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void busyWhileRunning()
    {
        FritzModel model;
        model.perform(u"Neustart"_s, after(100ms, {}));
        // busy() is already set when perform() returns, before the 100 ms sleep has passed, so it
        // can be compared directly without QTRY.
        QCOMPARE(model.busy(), std::optional(u"Neustart"_s));
        QTRY_VERIFY(!model.busy());
        QVERIFY(!model.lastMessage());
    }

    void failureIsFlashed()
    {
        FritzModel model;
        model.perform(u"WLAN"_s, after(50ms, std::unexpected(TR064Error::authFailed())));
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.lastMessage(), std::optional(u"WLAN: Anmeldung an der FRITZ!Box fehlgeschlagen"_s));
        // The message stays for about four seconds, so the timeout is raised from QTRY's default 5
        // s to 6 s to leave a margin for it to clear.
        QTRY_VERIFY_WITH_TIMEOUT(!model.lastMessage(), 6000);
    }

    void overlappingActions()
    {
        FritzModel model;
        model.perform(u"Lang"_s, after(600ms, {}));
        model.perform(u"Kurz"_s, after(100ms, {}));
        // The later perform() replaces the label even though "Lang" is still running.
        QCOMPARE(model.busy(), std::optional(u"Kurz"_s));
        // Whichever ends first clears the label.
        QTest::qWait(300);
        // At 300 ms "Kurz" (100 ms) has ended and "Lang" (600 ms) is still running, yet busy() is
        // already empty.
        QVERIFY(!model.busy());
    }

    void flashKeepsTheNewerText()
    {
        FritzModel model;
        model.flash(u"eins"_s);
        QTest::qWait(1000);
        model.flash(u"zwei"_s);
        // "eins" is flashed at 0 ms and "zwei" at 1000 ms; by 4400 ms the first timer has fired
        // but left "zwei", and the second timer clears it within the next 2 s.
        QTest::qWait(3400); // the first timer has run out
        QCOMPARE(model.lastMessage(), std::optional(u"zwei"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!model.lastMessage(), 2000);
    }

    // Without a client (the developer modes) an action reports the missing login, never crashes.
    void withoutClientActionsFail_data()
    {
        QTest::addColumn<QString>("label");
        for (const auto& label : {u"Wake-on-LAN"_s, u"WLAN"_s, u"Schalten"_s, u"Thermostat"_s, u"Protokoll"_s,
                                  u"Neu verbinden"_s, u"Neustart"_s, u"Wählen"_s, u"Auflegen"_s})
            QTest::newRow(label.toUtf8().constData()) << label;
    }
    void withoutClientActionsFail()
    {
        QFETCH(QString, label);
        FritzModel model;
        auto confirmer = std::make_shared<QueuedConfirmer>();
        confirmer->enqueue(true);
        model.setConfirmer(confirmer);
        // The field values are placeholders; each call only has to reach the point where the
        // missing client is reported.
        const NetHost host{u"AA:00"_s, {}, u"pc"_s, false, {}, false};
        const WLANInfo wlan{1, u"Home"_s, true, u"2,4 GHz"_s, false};
        const SmartDevice device{u"1"_s, u"Bad"_s, {}, true, {}, {}, {}, {}, {}, {}};
        const QHash<QString, std::function<void()>> start{
            {u"Wake-on-LAN"_s, [&] { model.wake(host); }},
            {u"WLAN"_s, [&] { model.setWLAN(wlan, false); }},
            {u"Schalten"_s, [&] { model.setSwitch(device, true); }},
            {u"Thermostat"_s, [&] { model.setHeating(device, 21); }},
            {u"Protokoll"_s, [&] { model.loadDeviceLog(); }},
            {u"Neu verbinden"_s, [&] { model.reconnect(); }},
            {u"Neustart"_s, [&] { model.reboot(); }},
            {u"Wählen"_s, [&] { model.dial(u"030 1"_s); }},
            {u"Auflegen"_s, [&] { model.hangup(); }},
        };
        // Starts only the action named by the row, so the expected message can be built as that
        // same label plus ": " and the error text.
        start[label]();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.lastMessage(), label + u": "_s + TR064Error::noCredentials().message());
    }

    void sameTextClearedByTheFirstTimer()
    {
        FritzModel model;
        model.flash(u"eins"_s);
        QTest::qWait(1000);
        model.flash(u"eins"_s);
        QTest::qWait(3400);
        // The same text was flashed twice, at 0 ms and 1000 ms, yet by 4400 ms it is gone: the
        // first timer clears a text equal to the one it set, even when a later flash set that text
        // again.
        QVERIFY(!model.lastMessage());
    }
};

QTEST_MAIN(TestActions)
#include "TestActions.moc"
