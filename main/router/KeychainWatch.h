#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QDBusObjectPath;
class QDBusPendingCallWatcher;

// Tells when the secret service's items or collections changed: an item stored, changed or
// removed by any program, a keyring made, locked or unlocked. Says nothing of what changed: a
// reader asks the store again.
class KeychainWatch : public QObject
{
    Q_OBJECT
public:
    explicit KeychainWatch(QObject* parent = nullptr);

signals:
    void changed();

private slots:
    void heard(const QDBusObjectPath& object);
    void collectionCreated(const QDBusObjectPath& collection);

private:
    // Item signals come from each collection's own path: every collection is followed.
    void follow(const QString& collection);
    void listed(QDBusPendingCallWatcher* call);

    QSet<QString> m_followed;
};
