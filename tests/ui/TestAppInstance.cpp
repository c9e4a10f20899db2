#include "ui/app/AppInstance.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
const QString service = QString::fromLatin1(AppInstance::serviceName);

// What holds the name when the program starts a second time.
enum class Holder {
    running,  // a running instance
    quitting, // an instance that has been told to quit
    ending,   // one that still has the name but no longer its object
    hanging,  // one that never answers
};
} // namespace

Q_DECLARE_METATYPE(Holder)

// Runs on the test session bus (scripts/run-tests.sh); each start has a connection of its own.
class TestAppInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStart_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<bool>("runs");
        QTest::newRow("running: asked to show its menu") << Holder::running << false;
        QTest::newRow("quitting: name given up") << Holder::quitting << true;
        QTest::newRow("ending: no object left") << Holder::ending << true;
        QTest::newRow("hanging: no answer") << Holder::hanging << true;
    }
    // A second start hands over to a running instance and ends; one that finds no live instance
    // runs itself and takes the name as soon as the holder has let it go.
    void secondStart()
    {
        QFETCH(Holder, holder);
        QFETCH(bool, runs);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        QDBusConnection second =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"second start"_s);
        QVERIFY(second.isConnected());
        AppInstance start(second);
        {
            QDBusConnection first =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"first start"_s);
            QVERIFY(first.isConnected());
            // A thread never started: what is posted to its objects is never handled.
            QThread stuck;
            AppInstance running(first);
            QSignalSpy asked(&running, &AppInstance::showMenuRequested);
            switch (holder) {
            case Holder::running:
                QVERIFY(running.claim());
                break;
            case Holder::quitting:
                QVERIFY(running.claim());
                running.release();
                break;
            case Holder::ending:
                QCOMPARE(first.interface()->registerService(service).value(),
                         QDBusConnectionInterface::ServiceRegistered);
                break;
            case Holder::hanging:
                running.moveToThread(&stuck);
                QVERIFY(running.claim());
                break;
            }
            QCOMPARE(start.claim(), runs);
            QCOMPARE(asked.count(), runs ? 0 : 1);
            if (!runs)
                QCOMPARE(first.interface()->serviceOwner(service).value(), first.baseService());
        }
        // The holder ends.
        QDBusConnection::disconnectFromBus(u"first start"_s);
        if (runs)
            QTRY_COMPARE(second.interface()->serviceOwner(service).value(), second.baseService());
        else
            QTRY_VERIFY(!second.interface()->isServiceRegistered(service).value());
        QDBusConnection::disconnectFromBus(u"second start"_s);
    }
};

QTEST_MAIN(TestAppInstance)
#include "TestAppInstance.moc"
