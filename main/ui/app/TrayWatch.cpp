/*
 * Tracks whether a system tray is available and emits changed only when that answer flips. The
 * constructor records the first answer and then wires several sources to recheck: the X11 native
 * interface's tray-window signal where it exists, owner changes of the StatusNotifierWatcher bus
 * name, and that watcher's host registered and unregistered signals. Each source only prompts a
 * fresh query.
 */
#include "ui/app/TrayWatch.h"

#include "router/BusSignal.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <qpa/qplatformnativeinterface.h>

using namespace Qt::StringLiterals;

namespace {
const QString notifierWatcher = u"org.kde.StatusNotifierWatcher"_s;
}

TrayWatch::TrayWatch(QObject* parent) : QObject(parent), m_available(available())
{
    // The X11 platform reports a new or vanished tray selection owner once it has been asked
    // for the tray (available() above did that).
    QObject* native = QGuiApplication::platformNativeInterface();
    // The signal exists only on some platforms; checking first avoids a string-based connect to a
    // missing signal.
    if (native && native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
        connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(recheck()));

    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Parented to this object, so the watcher lives and dies with it.
    auto* watcher =
        new QDBusServiceWatcher(notifierWatcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWatch::recheck);
    for (const QString& name : {u"StatusNotifierHostRegistered"_s, u"StatusNotifierHostUnregistered"_s})
        BusSignal::listen(bus, notifierWatcher, u"/StatusNotifierWatcher"_s, notifierWatcher, name, this,
                          SLOT(recheck()));
}

bool TrayWatch::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayWatch::recheck()
{
    const bool now = available();
    // A notice that leaves the answer as it was, for example true before and after, emits nothing.
    if (now == m_available)
        return;
    m_available = now;
    emit changed(now);
}
