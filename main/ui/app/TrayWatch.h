#pragma once

#include <QObject>

// Tells when a tray host comes or goes, without polling: X11 trays through the platform's
// tracking of the tray selection, status-notifier hosts through their watcher on the session
// bus.
class TrayWatch : public QObject
{
    Q_OBJECT
public:
    explicit TrayWatch(QObject* parent = nullptr);

    static bool available();

signals:
    // A host came or went; `available` says which.
    void changed(bool available);

private slots:
    void recheck();

private:
    bool m_available;
};
