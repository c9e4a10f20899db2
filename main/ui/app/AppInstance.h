#pragma once

#include <QDBusConnection>
#include <QObject>

// One monitor per desktop session. The first start owns the program's name on the session bus;
// a later start asks that one to show its menu instead of starting a second monitor. A quitting
// instance lets go of the name before it winds down, and a start that finds no live instance to
// answer runs itself.
class AppInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zorvane.Zorvane")
public:
    static constexpr const char* serviceName = "org.zorvane.Zorvane";
    static constexpr const char* objectPath = "/org/zorvane/Zorvane";

    explicit AppInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Takes the name. False when another process holds it and has shown its menu when asked.
    // True as well when the holder did not answer (it is ending, or hangs): this start then
    // waits in line for the name. Without a session bus nothing can be asked, and it goes on.
    bool claim();
    // Gives up the name and the object, so that a start from now on runs by itself.
    void release();

public slots:
    Q_SCRIPTABLE void ShowMenu();

signals:
    void showMenuRequested();

private:
    bool showMenuOf(const QString& holder);

    QDBusConnection m_bus;
};
