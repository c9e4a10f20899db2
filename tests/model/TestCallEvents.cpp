/*
 * Tests how monitor lines become live calls, pop-ups and desktop notices in FritzModel. Lines
 * reach the model in two ways: passed directly to handleMonitorLine(), or sent over a fake
 * call-monitor socket to the connection that restart() opens. They are parsed into CallEvent,
 * stored as LiveCall entries keyed by connection id, and drive the CallPopupController and the
 * notices that NotificationRecorder captures. TelephonyRig provides the model, the fake router and
 * a telephony service that records the actions it receives, which shows what a callback dials. A
 * temporary folder holding one contact card serves as the address book. initTestCase shortens the
 * call delays and starts everything once, init resets do-not-disturb and pop-up settings, and
 * cleanup waits until every call has left so no test sees another test's calls.
 */
#include "fakerouter/FakeCallMonitor.h"
#include "model/CallEvent.h"
#include "model/CallPopupController.h"
#include "model/DoNotDisturb.h"
#include "model/MacContacts.h"
#include "support/BusyThreadPool.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<CallEvent>)

namespace {
// The number on the contact card that initTestCase writes, so a ring from this number is resolved
// to the card's name and photo.
const QString erika = u"0170 5550001"_s;
// Short, but the missed call still stays clearly longer than an ended one.
const CallDelays delays{std::chrono::milliseconds(1000), std::chrono::milliseconds(250),
                        std::chrono::milliseconds(300)};

// The live call under `id`, or an empty one.
LiveCall callOf(const FritzModel& model, const QString& id)
{
    // QHash::value returns a default-constructed LiveCall for an unknown id, so a test can read a
    // call's fields even after the call has left.
    return model.liveCalls().value(id);
}
} // namespace

class TestCallEvents : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    // Notices are posted asynchronously, so tests wait on waitForCount rather than reading the
    // list at once.
    NotificationRecorder m_notices;
    // Holds the contact card; its path is set as the address-book folder.
    QTemporaryDir m_contacts;
    // Its port is handed to the rig's router, so the model's call monitor connects to this socket
    // when it starts.
    FakeCallMonitor m_monitor;
    TelephonyRig m_rig;
    // The rig owns the model; every test goes through this one shared instance.
    FritzModel& model() { return *m_rig.model; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_notices.isRunning());
        // Shortened delays keep the wait for ended and missed calls to leave within a test's
        // timeouts.
        CallDelays::overrideForTesting(delays);
        QVERIFY(m_contacts.isValid());
        QFile card(m_contacts.filePath(u"erika.vcf"_s));
        QVERIFY(card.open(QIODevice::WriteOnly));
        // The card also has an inline photo; ringConnectDisconnect and
        // ringDuringFirstAddressBookRead expect it to reach the live call's image.
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Erika\r\nTEL:" + erika.toUtf8() +
                   "\r\nPHOTO;ENCODING=b;TYPE=JPEG:AQID\r\nEND:VCARD\r\n");
        card.close();
        MacContacts::setFolderForTesting(m_contacts.path());
        // Waiting for the first read means later lookups find the card at once.
        MacContacts::whenRead().waitForFinished();
        QVERIFY(m_monitor.listen());
        // The router is told the monitor's port before the rig starts, so the model connects to
        // this fake monitor.
        m_rig.router.setCallMonitorPort(m_monitor.port());
        QVERIFY(m_rig.start());
    }

    void init()
    {
        model().setDndManual(false);
        model().setDndScheduled(false);
        model().setPopupIncoming(true);
        model().setPopupOutgoing(false);
        m_notices.clear();
    }

    void cleanup()
    {
        // Calls left over from a test end here, so the next one starts without live calls.
        QTRY_VERIFY_WITH_TIMEOUT(model().liveCalls().isEmpty(), 5000);
        // No active call may remain, otherwise the pop-up of the next test would start bound to a
        // call that has gone.
        QVERIFY(!model().activeCallID());
    }

    void dndWindow_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("inside");
        // Values are minutes since midnight, so 1320 is 22:00 and 420 is 07:00. When from is
        // greater than to, the window runs past midnight. The start minute is inside and the end
        // minute is outside, and from equal to to gives an empty window.
        QTest::newRow("22:00 overnight") << 1320 << 420 << 1320 << true;
        QTest::newRow("06:59 overnight") << 1320 << 420 << 419 << true;
        QTest::newRow("07:00 overnight") << 1320 << 420 << 420 << false;
        QTest::newRow("21:59 overnight") << 1320 << 420 << 1319 << false;
        QTest::newRow("midnight overnight") << 1320 << 420 << 0 << true;
        QTest::newRow("daytime start") << 480 << 1020 << 480 << true;
        QTest::newRow("daytime end") << 480 << 1020 << 1020 << false;
        QTest::newRow("empty window") << 600 << 600 << 600 << false;
        QTest::newRow("empty window, other time") << 600 << 600 << 0 << false;
    }

    void dndWindow()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, minute);
        QFETCH(bool, inside);
        QCOMPARE(DoNotDisturb::inWindow(from, to, minute), inside);
    }

    void isDND()
    {
        const QTime now = QTime::currentTime();
        const int minute = now.hour() * 60 + now.minute();
        // Adding 1439 and taking the remainder by 1440 gives one minute before now, and the end is
        // two minutes after now. At 00:00 this gives 1439 to 2, which still contains now across
        // midnight.
        model().setDndFrom((minute + 1439) % 1440);
        model().setDndTo((minute + 2) % 1440);
        QVERIFY(!model().isDND()); // the schedule is off
        model().setDndScheduled(true);
        QVERIFY(model().isDND());
        // A window 5 to 10 minutes ahead excludes now, so only the manual switch can make isDND
        // true again.
        model().setDndFrom((minute + 5) % 1440);
        model().setDndTo((minute + 10) % 1440);
        QVERIFY(!model().isDND());
        model().setDndManual(true);
        QVERIFY(model().isDND());
    }

    void parse_data()
    {
        using K = CallEvent::Kind;
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<CallEvent>>("event");
        // For RING the fields after the connection id are the caller and then the own number. For
        // CALL, the field after the id is skipped, then come the own number and the called number.
        // A missing trailing field leaves the value empty.
        QTest::newRow("ring") << u"d;RING;1;0301234;555;SIP0;"_s
                              << std::optional(CallEvent{K::Ring, u"1"_s, u"0301234"_s, u"555"_s});
        QTest::newRow("ring, empty last field")
            << u"d;RING;1;0301234;"_s << std::optional(CallEvent{K::Ring, u"1"_s, u"0301234"_s, {}});
        QTest::newRow("ring, four fields")
            << u"d;RING;1;0301234"_s << std::optional(CallEvent{K::Ring, u"1"_s, u"0301234"_s, {}});
        QTest::newRow("call") << u"d;CALL;2;0;555;0891234;SIP1;"_s
                              << std::optional(CallEvent{K::Call, u"2"_s, u"0891234"_s, u"555"_s});
        QTest::newRow("call, five fields")
            << u"d;CALL;2;0;555"_s << std::optional(CallEvent{K::Call, u"2"_s, {}, u"555"_s});
        QTest::newRow("call, four fields")
            << u"d;CALL;2;0"_s << std::optional(CallEvent{K::Call, u"2"_s, {}, {}});
        QTest::newRow("connect") << u"d;CONNECT;3;1;0301234;"_s
                                 << std::optional(CallEvent{K::Connect, u"3"_s, {}, {}});
        QTest::newRow("disconnect") << u"d;DISCONNECT;3;12;"_s
                                    << std::optional(CallEvent{K::Disconnect, u"3"_s, {}, {}});
        // Fewer than four fields, an unknown kind, a kind in lower case and an empty line all give
        // no event.
        QTest::newRow("three fields") << u"d;RING;1"_s << std::optional<CallEvent>();
        QTest::newRow("other event") << u"d;HOLD;1;0301234;"_s << std::optional<CallEvent>();
        QTest::newRow("lower case") << u"d;ring;1;0301234;"_s << std::optional<CallEvent>();
        QTest::newRow("empty") << QString() << std::optional<CallEvent>();
    }

    void parse()
    {
        QFETCH(QString, line);
        QFETCH(std::optional<CallEvent>, event);
        const std::optional<CallEvent> parsed = CallEvent::parse(line);
        QCOMPARE(parsed.has_value(), event.has_value());
        if (!event)
            return;
        QCOMPARE(parsed->kind, event->kind);
        QCOMPARE(parsed->id, event->id);
        QCOMPARE(parsed->number, event->number);
        QCOMPARE(parsed->ownNumber, event->ownNumber);
    }

    void unknownConnectionIds()
    {
        QSignalSpy changes(&model(), &FritzModel::liveCallsChanged);
        // CONNECT and DISCONNECT for an id that never rang, and a three-field RING that does not
        // parse, must neither change the live calls nor post a notice.
        model().handleMonitorLine(u"d;CONNECT;99;1;0301234;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;99;0;"_s);
        model().handleMonitorLine(u"d;RING;1"_s);
        QCOMPARE(changes.count(), 0);
        // Notices are posted asynchronously, so a short wait gives a wrongly posted one time to
        // show up.
        QTest::qWait(100);
        QVERIFY(m_notices.notices().isEmpty());
    }

    void storedCall_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("incoming");
        QTest::newRow("ring") << u"d;RING;1;0301234;555;"_s << true;
        QTest::newRow("call") << u"d;CALL;1;0;555;0301234;"_s << false;
    }

    void storedCall()
    {
        QFETCH(QString, line);
        QFETCH(bool, incoming);
        model().setDndManual(true); // the stored call only, without pop-up and notice
        model().handleMonitorLine(line);
        const LiveCall call = callOf(model(), u"1"_s);
        QCOMPARE(call.id, u"1"_s);
        QCOMPARE(call.direction, incoming ? LiveCall::Direction::Incoming : LiveCall::Direction::Outgoing);
        QCOMPARE(call.phase, incoming ? LiveCall::Phase::ringing() : LiveCall::Phase::dialing());
        QCOMPARE(call.number, u"0301234"_s);
        QCOMPARE(call.ownNumber, u"555"_s);
        // The location is already there right after the RING line, without waiting.
        QCOMPARE(call.location, std::optional(u"Berlin"_s));
        QVERIFY(!call.connectedAt);
        QCOMPARE(model().activeCallID(), std::optional(u"1"_s));
        // The call is connected and ended normally, so it leaves within cleanup's wait.
        model().handleMonitorLine(u"d;CONNECT;1;1;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;1;0;"_s);
    }

    void ringDuringFirstAddressBookRead()
    {
        BusyThreadPool pool; // the address book's first read cannot start yet
        // Set again while the pool is blocked, so this test sees the address book before its first
        // read has finished.
        MacContacts::setFolderForTesting(m_contacts.path());
        model().handleMonitorLine(u"d;RING;7;"_s + erika + u";555;SIP0;"_s);
        // The notice does not wait for the address book: it names the number.
        QVERIFY(m_notices.waitForCount(1));
        QCOMPARE(m_notices.notices()[0].summary, u"📞 Anruf von "_s + erika);
        QCOMPARE(callOf(model(), u"7"_s).name, std::nullopt);

        // Once the read can run, the notice is posted again with the name and replaces the first
        // by id, and the live call gains the name and then the photo.
        pool.release();
        QVERIFY(m_notices.waitForCount(2));
        QCOMPARE(m_notices.notices()[1].summary, u"📞 Anruf von Erika"_s);
        QCOMPARE(m_notices.notices()[1].replacesId, m_notices.notices()[0].id);
        QCOMPARE(callOf(model(), u"7"_s).name, std::optional(u"Erika"_s));
        QTRY_COMPARE(callOf(model(), u"7"_s).image, std::optional(QByteArray::fromHex("010203")));
        model().handleMonitorLine(u"d;DISCONNECT;7;0;"_s);
    }

    // What the router sends can neither reverse a number in a notice nor reach it as a control.
    void noticesShowRouterTextAsOneLine()
    {
        // Both numbers are wrapped in a right-to-left override and BEL or ESC characters; the
        // expected texts show that all of these are dropped.
        model().handleMonitorLine(u"d;RING;8;\u202E0301234\u0007;\u202E555\u001B;SIP0;"_s);
        QVERIFY(m_notices.waitForCount(1));
        const auto notice = m_notices.notices()[0];
        QCOMPARE(notice.summary, u"📞 Anruf von 0301234"_s);
        QVERIFY2(notice.body.endsWith(u"an 555"_s), qPrintable(notice.body));
        // Newline is the only control character allowed, because it separates the lines of the
        // body.
        for (const QChar c : notice.summary + notice.body)
            QVERIFY(c.category() != QChar::Other_Control || c == u'\n');
        model().handleMonitorLine(u"d;DISCONNECT;8;0;"_s);
        // A DISCONNECT before any CONNECT makes this a missed call, so a second notice follows.
        QVERIFY(m_notices.waitForCount(2)); // missed
        QVERIFY2(m_notices.notices()[1].body.startsWith(u"0301234"_s),
                 qPrintable(m_notices.notices()[1].body));
    }

    // Router text in a notice: cut to a length a notice shows, a missing part left out with its
    // words, a number in another encoding still rings. The lines come over the monitor's stream.
    void noticesOfSpoiltRingLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("missedBody");
        // With 10,000 digits, the expected text is 63 digits plus an ellipsis, so router text in a
        // notice is capped at 64 characters.
        const QByteArray digits(10'000, '7');
        const QString cut = QString(63, u'7') + u'…';
        // The line feed ends the line inside the own-number field, so the own number is empty and
        // the body's "an …" part is left out.
        QTest::newRow("own number cut off by a line feed")
            << QByteArray("d;RING;20;0301234;\n;SIP0;\n") << u"📞 Anruf von 0301234"_s << u"Berlin"_s
            << u"0301234 · Berlin"_s;
        QTest::newRow("caller number of 10,000 digits")
            << "d;RING;21;" + digits + ";555;SIP0;\n"
            << u"📞 Anruf von "_s + cut << u"Ortsnetz\nan 555"_s << cut + u" · Ortsnetz"_s;
        QTest::newRow("own number of 10,000 digits")
            << "d;RING;22;0301234;" + digits + ";SIP0;\n"
            << u"📞 Anruf von 0301234"_s << u"Berlin\nan "_s + cut << u"0301234 · Berlin"_s;
        // Each invalid byte becomes U+FFFD in the expected text, and the call still rings and
        // still gets a location.
        QTest::newRow("number not UTF-8") << QByteArray("d;RING;23;0301\xff\xfe"
                                                        "234;555;SIP0;\n")
                                          << u"📞 Anruf von 0301\uFFFD\uFFFD234"_s << u"Berlin\nan 555"_s
                                          << u"0301\uFFFD\uFFFD234 · Berlin"_s;
        // A number made only of control characters is shown like a missing number, as "Unbekannte
        // Nummer".
        QTest::newRow("number only controls")
            << QByteArray("d;RING;24;\x1b\x07;555;SIP0;\n") << u"📞 Anruf von Unbekannte Nummer"_s
            << u"an 555"_s << u"Unbekannte Nummer"_s;
    }
    void noticesOfSpoiltRingLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, missedBody);
        // The model's monitor connects asynchronously, so the test waits for a connection before
        // sending, otherwise the line would be lost.
        QTRY_VERIFY_WITH_TIMEOUT(!m_monitor.connections().isEmpty(), 10000);
        m_monitor.send(line);
        QVERIFY(m_notices.waitForCount(1));
        // The connection id is the third field, so the DISCONNECT ends the same call.
        const QString id = QString::fromLatin1(line.split(';').at(2));
        m_monitor.send("d;DISCONNECT;" + id.toLatin1() + ";0;\n");
        QVERIFY(m_notices.waitForCount(2));
        QCOMPARE(m_notices.notices()[0].summary, title);
        QCOMPARE(m_notices.notices()[0].body, body);
        QCOMPARE(m_notices.notices()[1].body, missedBody);
    }

    void ringConnectDisconnect()
    {
        QSignalSpy shown(&model().popup(), &CallPopupController::showRequested);
        QSignalSpy hidden(&model().popup(), &CallPopupController::hideRequested);
        model().handleMonitorLine(u"d;RING;2;"_s + erika + u";555;SIP0;"_s);
        // The pop-up request is made synchronously while the RING line is handled; the notice
        // arrives later, hence waitForCount below.
        QCOMPARE(shown.count(), 1);
        QVERIFY(model().isRinging());
        const LiveCall ringing = callOf(model(), u"2"_s);
        QCOMPARE(ringing.name, std::optional(u"Erika"_s));
        QCOMPARE(ringing.location, std::optional(u"Mobilfunk"_s));
        QVERIFY(m_notices.waitForCount(1));
        QCOMPARE(m_notices.notices()[0].summary, u"📞 Anruf von Erika"_s);
        QCOMPARE(m_notices.notices()[0].body, erika + u" · Mobilfunk\nan 555"_s);
        // The ring notice has no actions; only a missed-call notice offers a callback.
        QVERIFY(m_notices.notices()[0].actions.isEmpty());
        // The card's photo is read in the background and joins the live call.
        QTRY_COMPARE(callOf(model(), u"2"_s).image, std::optional(QByteArray::fromHex("010203")));

        model().handleMonitorLine(u"d;CONNECT;2;1;"_s + erika + u";"_s);
        // CONNECT with the same id moves the call to connected and stamps connectedAt, which ends
        // the ringing state.
        QCOMPARE(callOf(model(), u"2"_s).phase, LiveCall::Phase::connected());
        QVERIFY(callOf(model(), u"2"_s).connectedAt);
        QVERIFY(!model().isRinging());

        model().handleMonitorLine(u"d;DISCONNECT;2;12;"_s);
        // ended(false) marks the call as not missed, because it was connected before it ended.
        QCOMPARE(callOf(model(), u"2"_s).phase, LiveCall::Phase::ended(false));
        QTRY_VERIFY_WITH_TIMEOUT(model().liveCalls().isEmpty(), 10000);
        QVERIFY(!model().activeCallID());
        // The pop-up is hidden only once, when the last live call has left.
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(m_notices.notices().size(), 1); // no missed-call notice
    }

    void missedCall_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("ringTitle");
        QTest::addColumn<QString>("ringBody");
        QTest::addColumn<QString>("missedBody");
        QTest::addColumn<bool>("callback");
        // With a name, the ring title shows the name and the body shows the number. The missed
        // body shows "name (number)" with the location. Without a number, both notices say
        // "Unbekannte Nummer" and no callback is offered.
        QTest::newRow("named") << erika << u"📞 Anruf von Erika"_s << erika + u" · Mobilfunk\nan 555"_s
                               << u"Erika ("_s + erika + u") · Mobilfunk"_s << true;
        QTest::newRow("unnamed") << u"+49 89 4711"_s << u"📞 Anruf von +49 89 4711"_s << u"München\nan 555"_s
                                 << u"+49 89 4711 · München"_s << true;
        QTest::newRow("no number") << QString() << u"📞 Anruf von Unbekannte Nummer"_s << u"an 555"_s
                                   << u"Unbekannte Nummer"_s << false;
    }

    // A call that never connected: the missed notice replaces the ring notice; it stays longer.
    void missedCall()
    {
        QFETCH(QString, number);
        QFETCH(QString, ringTitle);
        QFETCH(QString, ringBody);
        QFETCH(QString, missedBody);
        QFETCH(bool, callback);
        model().handleMonitorLine(u"d;RING;3;"_s + number + u";555;SIP0;"_s);
        QVERIFY(m_notices.waitForCount(1));
        model().handleMonitorLine(u"d;DISCONNECT;3;0;"_s);
        QCOMPARE(callOf(model(), u"3"_s).phase, LiveCall::Phase::ended(true));
        QVERIFY(m_notices.waitForCount(2));
        const NotificationRecorder::Notice ring = m_notices.notices()[0];
        const NotificationRecorder::Notice missed = m_notices.notices()[1];
        QCOMPARE(ring.summary, ringTitle);
        QCOMPARE(ring.body, ringBody);
        QCOMPARE(missed.summary, u"Verpasster Anruf"_s);
        QCOMPARE(missed.body, missedBody);
        QCOMPARE(missed.replacesId, ring.id);
        const QStringList callbackAction{u"callback"_s, u"Zurückrufen"_s};
        QCOMPARE(missed.actions, callback ? callbackAction : QStringList());
        // After waiting twice delays.ended, the missed call is still listed, because a missed call
        // stays longer than an ended one.
        QTest::qWait(int(delays.ended.count()) * 2);
        QVERIFY(model().liveCalls().contains(u"3"_s));
        QTRY_VERIFY_WITH_TIMEOUT(model().liveCalls().isEmpty(), 10000);
    }

    void callbackDialsTheCaller()
    {
        // A RING without the trailing SIP field still parses, because only four fields are needed.
        model().handleMonitorLine(u"d;RING;4;"_s + erika + u";555;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;4;0;"_s);
        QVERIFY(m_notices.waitForCount(2));
        const qsizetype before = m_rig.telephony->actions().size();
        // The callback goes to the fake telephony service; the expected argument shows the number
        // with its space removed.
        m_notices.invokeAction(m_notices.notices()[1].id, u"callback"_s);
        QTRY_COMPARE(m_rig.telephony->actions().size(), before + 1);
        QCOMPARE(m_rig.telephony->actions().last().arguments.value(u"NewX_AVM-DE_PhoneNumber"_s),
                 u"01705550001"_s);
    }

    // Over the monitor's stream: a missed call offers "Zurückrufen" only for a number that can be
    // dialled, and the action dials what click-to-dial would.
    void callBackOnlyForADialableNumber_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("dialled"); // empty: no action
        QTest::newRow("written with separators") << QByteArray("030 / 123-45") << u"03012345"_s;
        QTest::newRow("plus, star and hash") << QByteArray("+49 30 *31#") << u"+4930*31#"_s;
        QTest::newRow("control characters only") << QByteArray("\x1b\x07") << QString();
        QTest::newRow("not UTF-8") << QByteArray("0301\xff\xfe"
                                                 "234")
                                   << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void callBackOnlyForADialableNumber()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, dialled);
        // The static counter gives each row a new connection id (41, 42, …), so a row never reuses
        // the id of an earlier row's call that may still be leaving.
        static int connection = 40;
        const QByteArray id = QByteArray::number(++connection);
        QTRY_VERIFY_WITH_TIMEOUT(!m_monitor.connections().isEmpty(), 10000);
        m_monitor.send("d;RING;" + id + ';' + number + ";555;SIP0;\n");
        QVERIFY(m_notices.waitForCount(1));
        m_monitor.send("d;DISCONNECT;" + id + ";0;\n");
        QVERIFY(m_notices.waitForCount(2));
        const NotificationRecorder::Notice missed = m_notices.notices()[1];
        QCOMPARE(missed.summary, u"Verpasster Anruf"_s);
        const QStringList callbackAction{u"callback"_s, u"Zurückrufen"_s};
        QCOMPARE(missed.actions, dialled.isEmpty() ? QStringList() : callbackAction);

        const qsizetype before = m_rig.telephony->actions().size();
        // Invoking "callback" on a notice that does not offer it must dial nothing; the later
        // check allows exactly one new action.
        m_notices.invokeAction(missed.id, u"callback"_s);
        QString expected = dialled;
        if (dialled.isEmpty()) {
            // Chosen anyway, then on a notice with a number: the router dials only that one.
            expected = u"0899"_s;
            // The notice carries the number in its data, and invoking its callback must dial
            // exactly that number, so the single new action cannot come from the earlier
            // invocation.
            model().notify(u"Verpasster Anruf"_s, {}, u"call-later"_s, u"MISSED"_s,
                           {{u"number"_s, expected}});
            QVERIFY(m_notices.waitForCount(3));
            m_notices.invokeAction(m_notices.notices()[2].id, u"callback"_s);
        }
        QTRY_COMPARE(m_rig.telephony->actions().size(), before + 1);
        QCOMPARE(m_rig.telephony->actions().last().arguments.value(u"NewX_AVM-DE_PhoneNumber"_s), expected);
    }

    void duringDoNotDisturb()
    {
        model().setDndManual(true);
        QSignalSpy shown(&model().popup(), &CallPopupController::showRequested);
        model().handleMonitorLine(u"d;RING;5;"_s + erika + u";555;"_s);
        // Under do-not-disturb the call is still stored, becomes active and counts as ringing;
        // only the pop-up and the ring notice are left out.
        QCOMPARE(model().activeCallID(), std::optional(u"5"_s));
        QVERIFY(model().isRinging());
        model().handleMonitorLine(u"d;DISCONNECT;5;0;"_s);
        QVERIFY(m_notices.waitForCount(1));
        // The first notice is already the missed-call one, which shows that no ring notice was
        // posted.
        QCOMPARE(m_notices.notices()[0].summary, u"Verpasster Anruf"_s);
        QCOMPARE(shown.count(), 0);
    }

    void outgoingCall_data()
    {
        QTest::addColumn<bool>("popupOutgoing");
        QTest::addColumn<bool>("dnd");
        QTest::addColumn<int>("shown");
        QTest::newRow("pop-up on") << true << false << 1;
        QTest::newRow("pop-up off") << false << false << 0;
        // Do-not-disturb also suppresses the pop-up for outgoing calls, even when it is turned on.
        QTest::newRow("pop-up on, do not disturb") << true << true << 0;
    }

    void outgoingCall()
    {
        QFETCH(bool, popupOutgoing);
        QFETCH(bool, dnd);
        QFETCH(int, shown);
        model().setPopupOutgoing(popupOutgoing);
        model().setDndManual(dnd);
        QSignalSpy shows(&model().popup(), &CallPopupController::showRequested);
        model().handleMonitorLine(u"d;CALL;6;0;555;"_s + erika + u";SIP0;"_s);
        QCOMPARE(shows.count(), shown);
        QCOMPARE(callOf(model(), u"6"_s).name, std::optional(u"Erika"_s));
        model().handleMonitorLine(u"d;DISCONNECT;6;0;"_s); // never connected, yet not missed
        QCOMPARE(callOf(model(), u"6"_s).phase, LiveCall::Phase::ended(false));
        QTRY_VERIFY_WITH_TIMEOUT(model().liveCalls().isEmpty(), 10000);
        QTest::qWait(100);
        // Outgoing calls post no notice at all, neither on start nor when they end unconnected.
        QVERIFY(m_notices.notices().isEmpty());
    }

    // The active call ends first: the other one becomes active and the pop-up stays until the last goes.
    void overlappingCalls()
    {
        QSignalSpy hidden(&model().popup(), &CallPopupController::hideRequested);
        model().handleMonitorLine(u"d;RING;7;0301111;555;"_s);
        model().handleMonitorLine(u"d;RING;8;0302222;555;"_s);
        // The most recent ringing call becomes the active one.
        QCOMPARE(model().activeCallID(), std::optional(u"8"_s));
        model().handleMonitorLine(u"d;DISCONNECT;7;0;"_s);
        model().handleMonitorLine(u"d;CONNECT;8;1;0302222;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;8;5;"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!model().liveCalls().contains(u"8"_s), 10000);
        // When call 8 leaves, call 7 (ended as missed and kept longer) becomes active, and the
        // pop-up stays.
        QCOMPARE(model().activeCallID(), std::optional(u"7"_s));
        QCOMPARE(hidden.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(model().liveCalls().isEmpty(), 10000);
        QVERIFY(!model().activeCallID());
        QCOMPARE(hidden.count(), 1);
    }

    // The router reuses connection ids: a new call under the id of an ended one is not removed with it.
    void reusedConnectionId()
    {
        model().setDndManual(true);
        model().handleMonitorLine(u"d;CALL;9;0;555;0301111;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;9;0;"_s);
        // The short wait lets the ended call's removal start before the id is used again.
        QTest::qWait(50);
        model().handleMonitorLine(u"d;RING;9;0302222;555;"_s);
        // The removal scheduled for the first call under id 9 falls within this wait, and it must
        // leave the new call in place.
        QTest::qWait(int(delays.ended.count()) * 2);
        QCOMPARE(callOf(model(), u"9"_s).number, u"0302222"_s);
        QCOMPARE(model().activeCallID(), std::optional(u"9"_s));
        model().handleMonitorLine(u"d;DISCONNECT;9;0;"_s);
    }

    void endedCallReloadsTheCallList()
    {
        model().setDndManual(true);
        const int before = m_rig.telephony->answered(u"GetCallList"_s);
        model().handleMonitorLine(u"d;CALL;10;0;555;0301111;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;10;0;"_s);
        // Ending a call makes the model request the call list again, which shows up as another
        // GetCallList answered by the fake service.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.telephony->answered(u"GetCallList"_s) > before, 10000);
    }

    void dismissKeepsTheCall()
    {
        QSignalSpy hidden(&model().popup(), &CallPopupController::hideRequested);
        model().handleMonitorLine(u"d;RING;11;0301111;555;"_s);
        // Dismissing hides only the pop-up; the call stays stored and active.
        model().dismissPopup();
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(model().activeCallID(), std::optional(u"11"_s));
        QVERIFY(model().liveCalls().contains(u"11"_s));
        model().handleMonitorLine(u"d;CONNECT;11;1;0301111;"_s);
        model().handleMonitorLine(u"d;DISCONNECT;11;1;"_s);
    }

    void testCall_data()
    {
        QTest::addColumn<QList<CallEntry>>("recent");
        QTest::addColumn<QString>("number");
        CallEntry outgoing;
        outgoing.kind = CallEntry::Kind::Outgoing;
        outgoing.number = u"089 1"_s;
        CallEntry unnumbered;
        unnumbered.kind = CallEntry::Kind::Missed;
        CallEntry missed;
        missed.kind = CallEntry::Kind::Missed;
        missed.number = u"040 7"_s;
        QTest::newRow("empty call list") << QList<CallEntry>() << u"030 2345678"_s;
        // The number comes from the first entry that is missed and has a number; the outgoing
        // entry and the missed entry without a number are skipped. With an empty list the number
        // is 030 2345678.
        QTest::newRow("first usable entry") << QList<CallEntry>{outgoing, unnumbered, missed} << u"040 7"_s;
    }

    // A synthetic call rings, then ends as missed.
    void testCall()
    {
        QFETCH(QList<CallEntry>, recent);
        QFETCH(QString, number);
        model().setRecentCalls(recent);
        model().simulateCall();
        QCOMPARE(model().liveCalls().size(), 1);
        const LiveCall call = model().liveCalls().cbegin().value();
        // Synthetic ids are "test" plus a number from 100 to 999, so they are kept apart from the
        // router's numeric ids.
        QVERIFY(call.id.startsWith(u"test"_s));
        const int suffix = call.id.mid(4).toInt();
        QVERIFY(suffix >= 100 && suffix <= 999);
        QCOMPARE(call.number, number);
        QCOMPARE(call.ownNumber.size(), 6);
        // The synthetic call never connects, so it ends as missed and produces the ring notice and
        // then the missed notice.
        QTRY_COMPARE_WITH_TIMEOUT(callOf(model(), call.id).phase, LiveCall::Phase::ended(true), 10000);
        QVERIFY(m_notices.waitForCount(2));
        QCOMPARE(m_notices.notices()[1].summary, u"Verpasster Anruf"_s);
    }

    // Lines reach the model from the call monitor that restart() connects.
    void linesFromTheMonitor()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_monitor.connections().isEmpty(), 10000);
        // Real lines begin with a date and time; the parser skips that first field in the same way
        // as the "d" used elsewhere.
        m_monitor.send("16.12.26 10:00:00;RING;12;0301111;555;SIP0;\n");
        QTRY_VERIFY(model().liveCalls().contains(u"12"_s));
        m_monitor.send("16.12.26 10:00:05;DISCONNECT;12;0;\n");
        QTRY_COMPARE(callOf(model(), u"12"_s).phase, LiveCall::Phase::ended(true));
    }

    // A line the old connection delivered just before a restart belongs to no call of the new one.
    void restartIgnoresTheOldConnectionsLastLines()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_monitor.connections().isEmpty(), 10000);
        // The model's own CallMonitor child, whose line signal is hooked below.
        auto* monitor = model().findChild<CallMonitor*>();
        QVERIFY(monitor);
        const int accepted = m_monitor.acceptedCount();
        bool delivered = false;
        // Runs after the model has queued the line for itself, so the line is still on its way.
        connect(monitor, &CallMonitor::line, &model(), [this, &delivered] {
            model().restart();
            // This call is queued after the model's pending delivery, so when delivered becomes
            // true the old line has been handled or dropped.
            QMetaObject::invokeMethod(
                &model(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
        });
        m_monitor.send("16.12.26 10:00:00;RING;15;0301111;555;SIP0;\n");
        QTRY_VERIFY(delivered);
        // The line arrived after the restart, so it must not have created a call.
        QVERIFY(model().liveCalls().isEmpty());
        // The next test speaks over the new connection only, not the old one that is still closing.
        QTRY_VERIFY_WITH_TIMEOUT(m_monitor.acceptedCount() > accepted && m_monitor.connections().size() == 1,
                                 10000);
    }

    // The DISCONNECT lines of a lost connection never come, whether it dropped or a restart
    // replaced it: its calls leave the screen at once, claiming neither an end nor a missed call.
    void lostConnectionTakesItsCallsOffQuietly_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<CallMonitor::State>("state");
        // The restart first: a dropped connection comes back only after the retry delay.
        QTest::newRow("restart") << true << CallMonitor::State::connected();
        QTest::newRow("dropped") << false << CallMonitor::State::failed(u"Verbindung getrennt"_s);
    }
    void lostConnectionTakesItsCallsOffQuietly()
    {
        QFETCH(bool, restart);
        QFETCH(CallMonitor::State, state);
        QTRY_COMPARE_WITH_TIMEOUT(m_monitor.connections().size(), 1, 10000);
        const int accepted = m_monitor.acceptedCount();
        // Three lines in one send: call 13 rings, and call 14 is placed and connected.
        m_monitor.send("16.12.26 10:00:00;RING;13;0301111;555;SIP0;\n"
                       "16.12.26 10:00:01;CALL;14;1;555;0402222;SIP0;\n"
                       "16.12.26 10:00:02;CONNECT;14;1;0402222;\n");
        QTRY_COMPARE(callOf(model(), u"14"_s).phase, LiveCall::Phase::connected());
        QCOMPARE(callOf(model(), u"13"_s).phase, LiveCall::Phase::ringing());
        QVERIFY(m_notices.waitForCount(1));
        QStringList endedShown;
        // Records any call that shows up in the Ended phase while the lost connection is taken
        // down; the list must stay empty.
        const auto watch = connect(&model(), &FritzModel::liveCallsChanged, this, [this, &endedShown] {
            for (const LiveCall& call : model().liveCalls()) {
                if (call.phase.kind == LiveCall::Phase::Kind::Ended)
                    endedShown << call.id;
            }
        });
        QSignalSpy hidden(&model().popup(), &CallPopupController::hideRequested);
        if (restart)
            model().restart();
        else
            m_monitor.closeConnections();
        QTRY_VERIFY(model().liveCalls().isEmpty());
        QVERIFY(!model().activeCallID());
        // Taking the calls off also hides the pop-up.
        QVERIFY(!hidden.isEmpty());
        QTRY_COMPARE(model().monitorState(), state);
        disconnect(watch);
        QCOMPARE(endedShown, QStringList());
        // Only the ring notice of call 13 exists, so losing the connection posted no missed-call
        // notice.
        QCOMPARE(m_notices.notices().size(), 1);
        if (restart) {
            // The new connection in place of the old one.
            QTRY_COMPARE(m_monitor.acceptedCount(), accepted + 1);
            QTRY_COMPARE(m_monitor.connections().size(), 1);
        }
    }
};

QTEST_MAIN(TestCallEvents)
#include "TestCallEvents.moc"
