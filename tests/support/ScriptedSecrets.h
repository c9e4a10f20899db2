#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PrivateBus;
class SecretsObject;

// A secret service of our own making on a private bus, for the shapes gnome-keyring does not take:
// keyrings that no "default" alias names, a service that comes late, answers late or goes away
// mid-call, a write that fails, a keyring unlocked by another program that says so with
// CollectionChanged alone. Unlocking a locked keyring, and making one through CreateCollection,
// asks through a prompt, which the stand-in user accepts or closes. Points the program's
// credential store at that bus; a program started with busAddress() as its session bus finds it
// there too.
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
        quint64 created = 0; // seconds, as the service tells them
        quint64 modified = 0;
    };

    ScriptedSecrets();
    ~ScriptedSecrets() override;

    // Takes the service's name on the bus; until then every call to it fails at once.
    bool serve();
    // Leaves the bus: calls held until then fail as calls that timed out do.
    void leave();

    const QString& busAddress() const;

    void addCollection(const QString& name, const QString& alias = {});
    // As `secret-tool store --label=Zorvane service Zorvane account <account>` stores it, newer than
    // every item before; the collection tells of it with ItemCreated.
    void storeItem(const QString& collection, const QString& account, const QByteArray& secret);
    // Locked as a desktop locks it on idle, telling with CollectionChanged once the service serves.
    void lock(const QString& collection);
    // As another program unlocks it, telling only with the service's CollectionChanged.
    void unlockQuietly(const QString& collection);
    // The user closes every prompt from now on instead of accepting it.
    void dismissPrompts(bool dismiss) { m_dismissPrompts = dismiss; }
    // Every call is answered `ms` late from now on.
    void answerLate(int ms) { m_lateBy = ms; }
    // CreateItem answers with an error from now on.
    void refuseWrites(bool refuse) { m_refuseWrites = refuse; }
    // CreateItem and an item's Delete go unanswered and undone from now on, until answerHeldWrites()
    // takes (or refuses) the held ones and lets the later ones through.
    void holdWrites(bool hold) { m_holdWrites = hold; }
    void answerHeldWrites(bool take);
    // SearchItems goes unanswered from now on.
    void holdSearches(bool hold) { m_holdSearches = hold; }
    // GetSecret answers with an error from now on, as a service that failed does.
    void failSecrets(bool fail) { m_failSecrets = fail; }
    // The service leaves the bus at the next Delete, before answering it.
    void leaveAtNextDelete() { m_leaveAtDelete = true; }

    // The program's items (service "Zorvane") of `account`.
    QList<Item> items(const QString& account) const;
    // The collection an alias names; empty when it names none.
    QString alias(const QString& name) const { return m_aliases.value(name); }
    // Prompts shown so far, and the ones not yet answered.
    int prompts() const { return m_prompts; }
    int promptsUp() const { return int(m_promises.size()); }
    int heldSearches() const { return m_held; }
    int heldWrites() const { return int(m_heldWrites.size()); }
    // Calls to SearchItems answered so far.
    int searches() const { return m_searches; }
    // Every call the service received, by member name, in order.
    const QStringList& calls() const { return m_calls; }

private:
    friend class SecretsObject;
    // What a call to the service answers; nothing for a call held unanswered.
    std::optional<QDBusMessage> answer(const QDBusMessage& call);
    QDBusMessage search(const QDBusMessage& call);
    QDBusMessage createCollection(const QDBusMessage& call);
    QDBusMessage createItem(const QDBusMessage& call, const QString& collection);
    std::optional<QDBusMessage> itemCall(const QDBusMessage& call, const QString& path);
    QDBusMessage unlock(const QDBusMessage& call);
    // A prompt whose window the user accepts (or closes) as soon as it shows; accepting it runs
    // `accept`, whose value is the prompt's result.
    QString prompt(std::function<QVariant()> accept);
    QString collectionPath(const QString& name) const;
    void send(const QDBusMessage& message);
    void emitSignal(const QString& path, const QString& interface, const QString& name,
                    const QString& object);

    std::unique_ptr<PrivateBus> m_bus;
    SecretsObject* m_object;
    QList<QString> m_collections;
    QMap<QString, QString> m_aliases;                    // alias -> collection
    QMap<QString, Item> m_items;                         // path -> item
    QMap<QString, std::function<QVariant()>> m_promises; // prompt path -> what accepting it makes
    QSet<QString> m_locked;
    QList<QDBusMessage> m_heldWrites;
    QStringList m_calls;
    int m_serial = 0;
    quint64 m_clock = 1'700'000'000;
    int m_prompts = 0;
    int m_held = 0;
    int m_searches = 0;
    int m_lateBy = 0;
    bool m_refuseWrites = false;
    bool m_holdWrites = false;
    bool m_holdSearches = false;
    bool m_failSecrets = false;
    bool m_dismissPrompts = false;
    bool m_leaveAtDelete = false;
};
