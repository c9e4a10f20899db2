#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class NotificationService;
class PrivateBus;

// A notification server of our own for tests. It starts a private D-Bus daemon for this test
// process, owns org.freedesktop.Notifications there, records every Notify call and answers it
// with an id, and points the program's notices (Notifier) at that bus. Parallel test processes
// therefore never see each other's notices; the secret service stays on the session bus.
//
//     NotificationRecorder recorder;           // before the code under test posts or listens
//     QVERIFY(recorder.isRunning());
//     model.notify(u"Titel"_s, u"Text"_s, u"call-1"_s);
//     QVERIFY(recorder.waitForCount(1));       // spins the event loop until 1 notice arrived
//     const NotificationRecorder::Notice n = recorder.notices().first();
//     recorder.invokeAction(n.id, u"callback"_s); // as if the user chose "Zurückrufen"
//
// With Bus::Session it serves on the session bus instead, for a benchmark that runs the program
// inside a private session (dbus-run-session) and must keep its notices off the real desktop.
// Ids: a Notify with replaces_id 0 gets a fresh id (1, 2, ...); otherwise the id it names.
// The server runs on the test's thread: callers must post asynchronously (the Notifier does).
// One recorder per process at a time.
class NotificationRecorder : public QObject
{
    Q_OBJECT
public:
    struct Notice
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions; // key, label, key, label ...
        QVariantMap hints;
        int expireTimeout = -1;
        uint id = 0; // the id returned to the caller
    };

    enum class Bus { Private, Session };

    explicit NotificationRecorder(Bus bus = Bus::Private);
    ~NotificationRecorder() override;

    // False when the private bus could not be started.
    bool isRunning() const { return m_running; }

    // Every Notify received, oldest first.
    const QList<Notice>& notices() const { return m_notices; }
    // Spins the event loop until at least `count` notices were received.
    bool waitForCount(int count, int timeoutMs = 5000);
    void clear() { m_notices.clear(); }

    // Signals as the server sends them when the user picks an action or a notice goes away.
    void invokeAction(uint id, const QString& action);
    void close(uint id, uint reason = 2);
    // Gives up the service name: later notices find no server (until serve() again).
    void stopServing();
    void serve();

signals:
    // Emitted as each Notify arrives, before it is answered.
    void received(const NotificationRecorder::Notice& notice);

private:
    friend class NotificationService;
    void startService();
    uint record(Notice notice);

    std::unique_ptr<PrivateBus> m_bus;
    QString m_server; // name of the connection the server object lives on
    bool m_running = false;
    QList<Notice> m_notices;
    uint m_lastId = 0;
    NotificationService* m_service = nullptr;
};
