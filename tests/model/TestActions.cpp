#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
FritzModel::Action after(std::chrono::milliseconds delay, TR064Result<void> result)
{
    return [delay, result]() -> QCoro::Task<TR064Result<void>> {
        co_await QCoro::sleepFor(delay);
        co_return result;
    };
}
using Start = std::function<void(FritzModel&)>;
} // namespace

Q_DECLARE_METATYPE(Start)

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
        QTRY_VERIFY_WITH_TIMEOUT(!model.lastMessage(), 6000);
    }

    void overlappingActions()
    {
        FritzModel model;
        model.perform(u"Lang"_s, after(600ms, {}));
        model.perform(u"Kurz"_s, after(100ms, {}));
        QCOMPARE(model.busy(), std::optional(u"Kurz"_s));
        // Whichever ends first clears the label.
        QTest::qWait(300);
        QVERIFY(!model.busy());
    }

    void flashKeepsTheNewerText()
    {
        FritzModel model;
        model.flash(u"eins"_s);
        QTest::qWait(1000);
        model.flash(u"zwei"_s);
        QTest::qWait(3400); // the first timer has run out
        QCOMPARE(model.lastMessage(), std::optional(u"zwei"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!model.lastMessage(), 2000);
    }

    // A model that never started has no router client: its actions fail instead of crashing.
    void withoutClient_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("label");
        QTest::newRow("dial") << Start([](FritzModel& m) { m.dial(u"030 1"_s); }) << u"Wählen"_s;
        QTest::newRow("hang up") << Start([](FritzModel& m) { m.hangup(); }) << u"Auflegen"_s;
        QTest::newRow("device log") << Start([](FritzModel& m) { m.loadDeviceLog(); }) << u"Protokoll"_s;
        QTest::newRow("wake") << Start([](FritzModel& m) { m.wake(NetHost{.mac = u"00:11:22:33:44:55"_s}); })
                              << u"Wake-on-LAN"_s;
    }

    void withoutClient()
    {
        QFETCH(Start, start);
        QFETCH(QString, label);
        FritzModel model;
        start(model);
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.lastMessage(), std::optional(label + u": "_s + TR064Error::noCredentials().message()));
    }

    void sameTextClearedByTheFirstTimer()
    {
        FritzModel model;
        model.flash(u"eins"_s);
        QTest::qWait(1000);
        model.flash(u"eins"_s);
        QTest::qWait(3400);
        QVERIFY(!model.lastMessage());
    }
};

QTEST_MAIN(TestActions)
#include "TestActions.moc"
