#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "model/FritzModel.h"
#include "support/NotificationRecorder.h"
#include "support/ScriptedSecrets.h"
#include "support/SettingsSandbox.h"

#include <QTest>

using namespace Qt::StringLiterals;

// start(): the notification answers reach the model, and the router connection comes up.
class TestStart : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // A store of this process's own, holding no router password: the tests beside this one store
    // theirs in the session's keyring, and a password that comes is used at once.
    ScriptedSecrets m_secrets;
    NotificationRecorder m_recorder;
    FakeRouter m_router;

    QList<FakeRouter::Request> dialRequests() const
    {
        QList<FakeRouter::Request> found;
        for (const FakeRouter::Request& request : m_router.requests()) {
            if (request.header("soapaction").endsWith("#X_AVM-DE_DialNumber"))
                found << request;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_secrets.serve());
        QVERIFY(m_recorder.isRunning());
        QVERIFY(m_router.start());
        m_router.useForClients();
    }

    void callbackDialsTheNoticesNumber()
    {
        FakeInternet internet(m_router);
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        model.start();
        QTRY_VERIFY(model.reachable() == true);

        model.notify(u"Verpasster Anruf"_s, u"Tom"_s, u"call-3"_s, u"MISSED"_s,
                     {{u"number"_s, u"0301234567"_s}});
        model.notify(u"Internet wieder verbunden"_s, u"Externe IP: 203.0.113.7"_s, u"internet"_s);
        QVERIFY(m_recorder.waitForCount(2));
        const auto missed = m_recorder.notices().at(0);
        const auto internetNotice = m_recorder.notices().at(1);

        // A plain click, and the action on a notice without a number, do nothing.
        m_recorder.invokeAction(missed.id, u"default"_s);
        m_recorder.invokeAction(internetNotice.id, u"callback"_s);
        QTest::qWait(300);
        QVERIFY(dialRequests().isEmpty());

        m_recorder.invokeAction(missed.id, u"callback"_s);
        QTRY_VERIFY(!dialRequests().isEmpty());
        QVERIFY(dialRequests().first().body.contains("0301234567"));
    }
};

QTEST_MAIN(TestStart)
#include "TestStart.moc"
