/*
 * Serves the notification interface from the test process. A NotificationService, exported with
 * its scriptable slots, passes each Notify to record(), which assigns the id, keeps the notice and
 * emits received(). On the private bus, one named connection serves and another is handed to
 * Notifier. With the session bus, the default session connection serves and Notifier is left
 * alone. invokeAction() and close() send the server's signals as if a user acted.
 */
#include "support/NotificationRecorder.h"

#include "model/Notifier.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString serverConnection = u"zorvane-notification-server"_s;
const QString clientConnection = u"zorvane-notification-client"_s;
const QString serviceName = u"org.freedesktop.Notifications"_s;
const QString objectPath = u"/org/freedesktop/Notifications"_s;
} // namespace

// The object the bus calls; it hands every call to the recorder.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationService(NotificationRecorder& recorder) : m_recorder(recorder) {}

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body, const QStringList& actions,
                             const QVariantMap& hints, int expireTimeout)
    {
        // The id field starts at 0, and record() fills it in.
        return m_recorder.record(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, 0});
    }
    Q_SCRIPTABLE QStringList GetCapabilities()
    {
        return {u"actions"_s, u"body"_s, u"body-markup"_s, u"sound"_s};
    }
    // Reason 3 is the notification specification's "closed by a call to CloseNotification".
    Q_SCRIPTABLE void CloseNotification(uint id) { m_recorder.close(id, 3); }

private:
    NotificationRecorder& m_recorder;
};

NotificationRecorder::NotificationRecorder(Bus bus)
{
    if (bus == Bus::Session) {
        m_server = QDBusConnection::sessionBus().name();
        startService();
        return;
    }
    m_bus = std::make_unique<PrivateBus>();
    const QString& address = m_bus->address();
    // Without a daemon the recorder stays not running, and Notifier keeps its connection.
    if (address.isEmpty())
        return;

    QDBusConnection server = QDBusConnection::connectToBus(address, serverConnection);
    QDBusConnection client = QDBusConnection::connectToBus(address, clientConnection);
    if (!server.isConnected() || !client.isConnected())
        return;
    m_server = serverConnection;
    Notifier::useConnection(clientConnection);
    startService();
}

NotificationRecorder::~NotificationRecorder()
{
    // Only the private setup changed Notifier and opened named connections; the session bus is
    // left as it is.
    if (m_server != serverConnection)
        return;
    Notifier::useConnection({});
    QDBusConnection::disconnectFromBus(clientConnection);
    QDBusConnection::disconnectFromBus(serverConnection);
}

void NotificationRecorder::startService()
{
    QDBusConnection server(m_server);
    if (!server.isConnected())
        return;
    m_service = new NotificationService(*this);
    m_service->setParent(this);
    server.registerObject(objectPath, m_service, QDBusConnection::ExportScriptableSlots);
    serve();
    // Running is read back from the bus, not taken from registerService's result.
    m_running = server.interface()->isServiceRegistered(serviceName);
}

void NotificationRecorder::serve()
{
    QDBusConnection(m_server).registerService(serviceName);
}

void NotificationRecorder::stopServing()
{
    QDBusConnection(m_server).unregisterService(serviceName);
}

uint NotificationRecorder::record(Notice notice)
{
    // A replacing Notify keeps the id it names and does not advance the counter. With ids 1 and 2
    // given, replacesId 1 returns 1, and the next fresh id is 3.
    notice.id = notice.replacesId != 0 ? notice.replacesId : ++m_lastId;
    m_notices.append(notice);
    emit received(notice);
    return notice.id;
}

bool NotificationRecorder::waitForCount(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_notices.size() >= count; }, timeoutMs);
}

void NotificationRecorder::invokeAction(uint id, const QString& action)
{
    // Sent from the service's path and interface name, so clients receive it as the server's own
    // signal.
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, u"ActionInvoked"_s);
    signal << id << action;
    QDBusConnection(m_server).send(signal);
}

void NotificationRecorder::close(uint id, uint reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, u"NotificationClosed"_s);
    signal << id << reason;
    QDBusConnection(m_server).send(signal);
}

#include "NotificationRecorder.moc"
