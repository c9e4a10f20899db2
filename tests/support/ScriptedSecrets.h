#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PrivateBus;
class SecretsObject;

// A secret service of our own making on a private bus, for the shapes gnome-keyring does not take:
// keyrings that no "default" alias names, a service that comes late or goes away mid-call, a write
// that fails. Keyrings are never locked; a keyring made through CreateCollection asks through a
// prompt, which the stand-in user accepts. Points the program's credential store at that bus.
//
//     ScriptedSecrets secrets;
//     secrets.addCollection(u"privat"_s);                  // no alias names it
//     secrets.storeItem(u"privat"_s, u"password"_s, "geheim");
//     QVERIFY(secrets.serve());
//     ... code that reads or writes the password ...
//     QCOMPARE(secrets.items(u"password"_s).size(), 1);
class ScriptedSecrets : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        QString collection;
        QString label;
        QMap<QString, QString> attributes;
        QByteArray secret;
    };

    ScriptedSecrets();
    ~ScriptedSecrets() override;

    // Takes the service's name on the bus; until then every call to it fails at once.
    bool serve();
    // Leaves the bus: calls held until then fail as calls that timed out do.
    void leave();

    void addCollection(const QString& name, const QString& alias = {});
    // As `secret-tool store --label=Zorvane service Zorvane account <account>` stores it.
    void storeItem(const QString& collection, const QString& account, const QByteArray& secret);
    // CreateItem answers with an error from now on.
    void refuseWrites(bool refuse) { m_refuseWrites = refuse; }
    // SearchItems goes unanswered from now on.
    void holdSearches(bool hold) { m_holdSearches = hold; }

    // The program's items (service "Zorvane") of `account`.
    QList<Item> items(const QString& account) const;
    // The collection an alias names; empty when it names none.
    QString alias(const QString& name) const { return m_aliases.value(name); }
    int prompts() const { return m_prompts; }
    int heldSearches() const { return m_held; }

private:
    friend class SecretsObject;
    // What a call to the service answers; nothing for a call held unanswered.
    std::optional<QDBusMessage> answer(const QDBusMessage& call);
    QDBusMessage search(const QDBusMessage& call);
    QDBusMessage createCollection(const QDBusMessage& call);
    QDBusMessage createItem(const QDBusMessage& call, const QString& collection);
    QDBusMessage itemCall(const QDBusMessage& call, const QString& path);
    // A prompt whose window the user accepts as soon as it shows; accepting it runs `make`.
    QString prompt(std::function<QString()> make);
    QString collectionPath(const QString& name) const;

    std::unique_ptr<PrivateBus> m_bus;
    SecretsObject* m_object;
    QList<QString> m_collections;
    QMap<QString, QString> m_aliases;                   // alias -> collection
    QMap<QString, Item> m_items;                        // path -> item
    QMap<QString, std::function<QString()>> m_promises; // prompt path -> what accepting it makes
    int m_serial = 0;
    int m_prompts = 0;
    int m_held = 0;
    bool m_refuseWrites = false;
    bool m_holdSearches = false;
};
