#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class QDBusConnection;
class QDBusPendingCallWatcher;

// Desktop notices over org.freedesktop.Notifications. A notice posted under an identifier
// replaces the one last posted under it; the categories "MISSED" and "TAM" offer the action
// "callback" ("Zurückrufen"), which hands back the notice's "number". Every notice names the
// program's installed icon and desktop entry. Calls are asynchronous; without a notification
// server a notice is lost silently.
class Notifier : public QObject
{
    Q_OBJECT
public:
    struct Notice
    {
        QString id;
        QString title;
        QString body;
        std::optional<QString> category;
        QHash<QString, QString> userInfo;
    };

    explicit Notifier(QObject* parent = nullptr);

    void post(const Notice& notice);
    // Starts following the server's answers (chosen actions, closed notices).
    void listen();

    // Servers may render the body as markup.
    static QString escape(const QString& text);
    // Sends notices over the named connection (made with QDBusConnection::connectToBus) instead of
    // the session bus; empty restores the session bus. Tests use it for a private bus.
    static void useConnection(const QString& name);

signals:
    // The user chose "Zurückrufen" on a notice that carries this number.
    void callback(const QString& number);

private slots:
    void actionInvoked(uint serverID, const QString& action);
    void closed(uint serverID, uint reason);

private:
    static QDBusConnection connection();
    void send(const Notice& notice);
    void answered(const Notice& notice, QDBusPendingCallWatcher& call);

    QHash<QString, uint> m_serverIDs;                // identifier -> the server's id of its last notice
    QHash<uint, QHash<QString, QString>> m_userInfo; // the server's id -> user info of that notice
    // Identifiers whose post awaits the server's id, with the notice to post next under it:
    // it must replace the one in flight, which needs that id.
    QHash<QString, std::optional<Notice>> m_inFlight;
};
