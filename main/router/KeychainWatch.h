#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusObjectPath;
class QDBusPendingCallWatcher;

// Tells when the secret service's items or collections changed: an item stored, changed or
// removed by any program, a keyring made, locked or unlocked, the service started anew. Says
// nothing of what changed: a reader asks the store again.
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
    void propertiesChanged(const QString& interface, const QVariantMap& values,
                           const QStringList& invalidated);

private:
    // The service's collections, followed once listed.
    void list();
    // Item signals and the keyring's lock come from each collection's own path: every collection is
    // followed.
    void follow(const QString& collection);
    void listed(QDBusPendingCallWatcher* call);

    QSet<QString> m_followed;
};
