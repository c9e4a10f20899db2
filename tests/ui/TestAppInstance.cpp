#include "ui/app/AppInstance.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs on the test session bus (scripts/run-tests.sh); a second connection stands for a second
// start of the program.
class TestAppInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartAsksTheFirst()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        AppInstance first(bus);
        QSignalSpy asked(&first, &AppInstance::showMenuRequested);
        QVERIFY(first.claim());
        QVERIFY(bus.interface()->isServiceRegistered(QString::fromLatin1(AppInstance::serviceName)));

        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"second start"_s);
        QVERIFY(other.isConnected());
        {
            AppInstance second(other);
            QVERIFY(!second.claim());
        }
        QTRY_COMPARE(asked.count(), 1);
        QDBusConnection::disconnectFromBus(u"second start"_s);
    }
};

QTEST_MAIN(TestAppInstance)
#include "TestAppInstance.moc"
