#pragma once

#include <QDBusConnection>
#include <QObject>

// One monitor per desktop session. The first start owns the program's name on the session bus;
// a later start asks that one to show its menu instead of starting a second monitor.
class AppInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zorvane.Zorvane")
public:
    static constexpr const char* serviceName = "org.zorvane.Zorvane";
    static constexpr const char* objectPath = "/org/zorvane/Zorvane";

    explicit AppInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Takes the name. False when another process holds it; that one has then been asked to
    // show its menu. Without a session bus nothing can be asked, and this start goes on.
    bool claim();

public slots:
    Q_SCRIPTABLE void ShowMenu();

signals:
    void showMenuRequested();

private:
    QDBusConnection m_bus;
};
