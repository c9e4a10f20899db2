/*
 * Checks how notices reach a desktop notification server, here played by NotificationRecorder. It
 * covers what the model's notify sends: the body escaped but not the summary, the icon, hints, and
 * a callback action for some categories. It checks that a Notifier replaces the last notice it
 * posted under the same identifier, that a callback action becomes the callback signal carrying
 * the stored number, and that notifyOnce stores its mark before posting. init clears settings and
 * recorded notices and starts serving again, because one test stops the server.
 */
#include "model/FritzModel.h"
#include "model/Notifier.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using UserInfo = QHash<QString, QString>;

class TestNotifications : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    NotificationRecorder m_recorder;

    using Notice = NotificationRecorder::Notice;

    // Posts through a listening notifier and returns what the server received.
    Notice postAndReceive(Notifier& notifier, const Notifier::Notice& notice)
    {
        const qsizetype before = m_recorder.notices().size();
        notifier.post(notice);
        // QVERIFY returns from the function it is in, which must return void, so it sits in a
        // lambda here; a failure is still recorded.
        [&] { QVERIFY(m_recorder.waitForCount(int(before) + 1)); }();
        // value() gives a default Notice if nothing new arrived.
        return m_recorder.notices().value(before);
    }

private slots:
    void initTestCase() { QVERIFY(m_recorder.isRunning()); }
    void init()
    {
        SettingsSandbox::clear();
        m_recorder.clear();
        m_recorder.serve();
    }

    void postedNotice_data()
    {
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QStringList>("actions");
        const QStringList callback{u"callback"_s, u"Zurückrufen"_s};
        QTest::newRow("no category") << std::optional<QString>() << QStringList();
        // Only the MISSED and TAM categories get the callback action with its label; any other
        // category gets none.
        QTest::newRow("missed call") << std::optional<QString>(u"MISSED"_s) << callback;
        QTest::newRow("message") << std::optional<QString>(u"TAM"_s) << callback;
        QTest::newRow("unknown category") << std::optional<QString>(u"OTHER"_s) << QStringList();
    }
    void postedNotice()
    {
        QFETCH(std::optional<QString>, category);
        QFETCH(QStringList, actions);
        FritzModel model;
        model.notify(u"Verpasster Anruf <b>"_s, u"Tom & Jerry <tom@example.org>"_s, u"call-1"_s, category,
                     {{u"number"_s, u"0301234"_s}});
        QVERIFY(m_recorder.waitForCount(1));
        const Notice notice = m_recorder.notices().first();
        QCOMPARE(notice.appName, u"Zorvane"_s);
        // The first notice under an identifier replaces nothing, which the server sees as id 0.
        QCOMPARE(notice.replacesId, 0u);
        QCOMPARE(notice.summary, u"Verpasster Anruf <b>"_s);
        // Only the body is escaped, & to &amp; and < > to &lt; &gt;; the summary goes out
        // unchanged.
        QCOMPARE(notice.body, u"Tom &amp; Jerry &lt;tom@example.org&gt;"_s);
        QCOMPARE(notice.actions, actions);
        QCOMPARE(notice.hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);
        // -1 leaves the display time up to the server.
        QCOMPARE(notice.expireTimeout, -1);
        // The server finds the program's icon and desktop entry by the names they are installed under.
        QCOMPARE(notice.appIcon, u"zorvane"_s);
        const QVariant entry = notice.hints.value(u"desktop-entry"_s);
        // The desktop entry must arrive as a string value, not some other type.
        QCOMPARE(entry.typeId(), QMetaType::QString);
        QCOMPARE(entry.toString(), u"zorvane"_s);
    }

    void identifierReplacesItsLastNotice()
    {
        Notifier notifier;
        notifier.listen();
        const Notice ring = postAndReceive(notifier, {u"call-1"_s, u"📞 Anruf von Tom"_s, {}, {}, {}});
        const Notice other =
            postAndReceive(notifier, {u"internet"_s, u"Internetverbindung getrennt"_s, {}, {}, {}});
        const Notice missed = postAndReceive(notifier, {u"call-1"_s, u"Verpasster Anruf"_s, {}, {}, {}});
        QCOMPARE(other.replacesId, 0u);
        QVERIFY(other.id != ring.id);
        // A second post under call-1 replaces the first even with another identifier's notice in
        // between.
        QCOMPARE(missed.replacesId, ring.id);

        // Gone from the server: the next notice under the identifier is a new one.
        m_recorder.close(missed.id);
        // Gives the server's close signal time to reach the notifier before the next post.
        QTest::qWait(100);
        QCOMPARE(postAndReceive(notifier, {u"call-1"_s, u"Anruf"_s, {}, {}, {}}).replacesId, 0u);
    }

    void quickSuccessionStillReplaces()
    {
        Notifier notifier;
        // Posted without listen(), three times in quick succession.
        notifier.post({u"presence-AA"_s, u"first"_s, {}, {}, {}});
        notifier.post({u"presence-AA"_s, u"second"_s, {}, {}, {}});
        notifier.post({u"presence-AA"_s, u"third"_s, {}, {}, {}});
        // Only two reach the server, and the third replaces the first.
        QVERIFY(m_recorder.waitForCount(2));
        QTest::qWait(100);
        // The middle one was superseded before it could be shown.
        QCOMPARE(m_recorder.notices().size(), 2);
        QCOMPARE(m_recorder.notices().at(1).summary, u"third"_s);
        QCOMPARE(m_recorder.notices().at(1).replacesId, m_recorder.notices().at(0).id);
    }

    void callbackAction_data()
    {
        QTest::addColumn<UserInfo>("userInfo");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialled");
        const UserInfo number{{u"number"_s, u"0301234"_s}};
        QTest::newRow("callback dials the number") << number << u"callback"_s << u"0301234"_s;
        // Only the callback action with a non-empty number emits the signal; a plain click, a
        // missing number or an empty number emits nothing.
        QTest::newRow("plain click does nothing") << number << u"default"_s << QString();
        QTest::newRow("no number") << UserInfo() << u"callback"_s << QString();
        QTest::newRow("empty number") << UserInfo{{u"number"_s, QString()}} << u"callback"_s << QString();
    }
    void callbackAction()
    {
        QFETCH(UserInfo, userInfo);
        QFETCH(QString, action);
        QFETCH(QString, dialled);
        Notifier notifier;
        notifier.listen();
        QSignalSpy callback(&notifier, &Notifier::callback);
        const Notice notice =
            postAndReceive(notifier, {u"call-7"_s, u"Verpasster Anruf"_s, {}, u"MISSED"_s, userInfo});

        m_recorder.invokeAction(notice.id, action);
        if (dialled.isEmpty()) {
            // No signal is expected, so the test waits a fixed time and then checks that none
            // came.
            QTest::qWait(200);
            QCOMPARE(callback.count(), 0);
        } else {
            QVERIFY(callback.wait());
            QCOMPARE(callback.first().first().toString(), dialled);
        }
    }

    void replacedNoticeKeepsOnlyItsOwnNumber()
    {
        Notifier notifier;
        notifier.listen();
        QSignalSpy callback(&notifier, &Notifier::callback);
        postAndReceive(notifier, {u"call-2"_s, u"Anruf"_s, {}, u"MISSED"_s, {{u"number"_s, u"0301234"_s}}});
        // The replacing notice has no user info, so the number of the notice it replaced must not
        // carry over.
        const Notice later = postAndReceive(notifier, {u"call-2"_s, u"Anruf"_s, {}, {}, {}});
        m_recorder.invokeAction(later.id, u"callback"_s);
        QTest::qWait(200);
        QCOMPARE(callback.count(), 0);
    }

    void notifyOnceMarksBeforePosting()
    {
        FritzModel model;
        model.notifyOnce(u"fw-8.00"_s, u"FRITZ!OS-Update verfügbar"_s, u"8.00"_s);
        // The mark is already stored when notifyOnce returns, before the notice is known to have
        // arrived.
        QCOMPARE(QSettings(u"Zorvane"_s, u"Zorvane"_s).value(u"notified-fw-8.00"_s).toBool(), true);
        // The repeat under the same key posts nothing.
        model.notifyOnce(u"fw-8.00"_s, u"FRITZ!OS-Update verfügbar"_s, u"8.00"_s);
        QVERIFY(m_recorder.waitForCount(1));
        QTest::qWait(200);
        QCOMPARE(m_recorder.notices().size(), 1);
        // Without a category the notice has no actions.
        QCOMPARE(m_recorder.notices().first().actions, QStringList());

        // Its identifier is the key itself: a repeat under the same key would replace it.
        model.notify(u"x"_s, u"y"_s, u"fw-8.00"_s);
        QVERIFY(m_recorder.waitForCount(2));
        QCOMPARE(m_recorder.notices().at(1).replacesId, m_recorder.notices().at(0).id);
    }

    void withoutServerNoticesAreLostSilently()
    {
        m_recorder.stopServing();
        FritzModel model;
        model.notify(u"Internet wieder verbunden"_s, u"Externe IP: 203.0.113.7"_s, u"internet"_s);
        // notifyOnce with no server loses its notice too, yet still stores its mark, so the notice
        // is not retried.
        model.notifyOnce(u"limit-2026-12-80-100"_s, u"Datenlimit"_s, u"80 %"_s);
        QTest::qWait(300);
        QVERIFY(m_recorder.notices().isEmpty());
        QVERIFY(QSettings(u"Zorvane"_s, u"Zorvane"_s).value(u"notified-limit-2026-12-80-100"_s).toBool());

        // A server that appears later gets the next notice.
        m_recorder.serve();
        model.notify(u"Internetverbindung getrennt"_s, u"FRITZ!Box"_s, u"internet"_s);
        QVERIFY(m_recorder.waitForCount(1));
    }
};

// Runs with a full application object, as TestMaintenance does.
QTEST_MAIN(TestNotifications)
#include "TestNotifications.moc"
