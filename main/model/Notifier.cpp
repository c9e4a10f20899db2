/*
 * Posts desktop notices through the Notifications D-Bus service and tracks the ids the server
 * assigns. post sends a Notify call at once unless a notice under the same identifier is still
 * waiting for its reply. In that case it parks the newest notice in m_inFlight, and answered posts
 * it once the reply has brought the id it must replace. answered records identifier to server id
 * and server id to user info. actionInvoked reads that user info for the callback, and closed
 * drops both maps' entries when the server closes the notice.
 */
#include "model/Notifier.h"

#include "Version.h"
#include "router/BusSignal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;
const QString callbackAction = u"callback"_s;

// Shared by every Notifier in the process, since useConnection and connection are static.
QString g_connectionName;

QStringList actions(const std::optional<QString>& category)
{
    // An empty category compares unequal to both strings, so it gets no actions.
    if (category == u"MISSED"_s || category == u"TAM"_s)
        return {callbackAction, u"Zurückrufen"_s};
    return {};
}
} // namespace

Notifier::Notifier(QObject* parent) : QObject(parent) {}

QString Notifier::escape(const QString& text)
{
    QString escaped = text;
    // The ampersand is replaced first; otherwise the ampersand of "&lt;" would be escaped a second
    // time.
    return escaped.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

void Notifier::useConnection(const QString& name)
{
    g_connectionName = name;
}

QDBusConnection Notifier::connection()
{
    return g_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(g_connectionName);
}

void Notifier::listen()
{
    const QDBusConnection bus = connection();
    BusSignal::listen(bus, service, path, interface, u"ActionInvoked"_s, this,
                      SLOT(actionInvoked(uint, QString)));
    BusSignal::listen(bus, service, path, interface, u"NotificationClosed"_s, this, SLOT(closed(uint, uint)));
}

void Notifier::post(const Notice& notice)
{
    if (const auto waiting = m_inFlight.find(notice.id); waiting != m_inFlight.end()) {
        *waiting = notice; // only the newest of the queued notices is worth showing
        return;
    }
    // Marks the identifier as in flight with nothing parked behind it yet.
    m_inFlight.insert(notice.id, std::nullopt);
    send(notice);
}

void Notifier::send(const Notice& notice)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"Notify"_s);
    // The installed icon and desktop entry by name: the server shows the program's icon and can
    // group and configure its notices.
    const QVariantMap hints{{u"sound-name"_s, u"message-new-instant"_s},
                            {u"desktop-entry"_s, QStringLiteral(ZORVANE_DESKTOP_ENTRY)}};
    // Arguments in Notify's order: app name, the id to replace (0 from value() when none is known,
    // which asks for a new notice), icon, summary, escaped body, actions, hints, and a timeout of
    // -1, which leaves the expiry to the server.
    call << u"Zorvane"_s << m_serverIDs.value(notice.id) << QStringLiteral(ZORVANE_ICON_NAME) << notice.title
         << escape(notice.body) << actions(notice.category) << hints << qint32(-1);
    // Parented to this, so a reply that never arrives does not outlive the notifier.
    auto* watcher = new QDBusPendingCallWatcher(connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* call) {
        // deleteLater, because the watcher is still inside its own finished signal.
        call->deleteLater();
        answered(notice, *call);
    });
}

void Notifier::answered(const Notice& notice, QDBusPendingCallWatcher& call)
{
    const QDBusPendingReply<uint> reply = call;
    if (!reply.isError()) {
        const uint serverID = reply.value();
        m_serverIDs.insert(notice.id, serverID);
        // A server id can come back for a notice without user info; removing the entry keeps older
        // user info from answering for it.
        if (notice.userInfo.isEmpty())
            m_userInfo.remove(serverID);
        else
            m_userInfo.insert(serverID, notice.userInfo);
    }
    // Taken even when the call failed, so the identifier is no longer blocked and later posts go
    // through.
    const std::optional<Notice> next = m_inFlight.take(notice.id);
    // Posted again with the server id known now, so it replaces the notice that was just shown.
    if (next)
        post(*next);
}

void Notifier::actionInvoked(uint serverID, const QString& action)
{
    if (action != callbackAction)
        return;
    // An unknown server id gives an empty hash and an empty number, so no signal is sent.
    const QString number = m_userInfo.value(serverID).value(u"number"_s);
    if (!number.isEmpty())
        emit callback(number);
}

void Notifier::closed(uint serverID, uint)
{
    m_userInfo.remove(serverID);
    // Searched by value because the map is keyed by identifier; the next post under that
    // identifier then asks for a new notice.
    m_serverIDs.removeIf([serverID](const auto& entry) { return entry.value() == serverID; });
}
