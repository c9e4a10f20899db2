/*
 * Runs a gnome-keyring-daemon with only its secrets component on a private bus, with its home and
 * XDG folders inside the bus's temporary folder, and points SecretService at a client connection
 * to that bus. A RecordingPrompter on a second connection owns the system prompter name. Each
 * prompt the keyring opens is therefore counted and its call held unanswered until
 * dismissPrompts() replies with an error. store() and lookup() run secretTool with the keyring's
 * environment; lock() and unlock() call the secrets service over the client connection.
 */
#include "support/PrivateKeyring.h"

#include "router/SecretService.h"
#include "support/PrivateBus.h"
#include "support/SecretTool.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {
const QString clientConnection = u"zorvane-keyring-client"_s;
const QString prompterConnection = u"zorvane-keyring-prompter"_s;
const QString secretsName = u"org.freedesktop.secrets"_s;
const QString secretsPath = u"/org/freedesktop/secrets"_s;
const QByteArray keyringPassword = "keyring-password";
} // namespace

// What gnome-keyring calls to show a prompt. Answering the call would start the conversation in
// which the window asks the user; holding the answer keeps the prompt up.
class RecordingPrompter : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")
public:
    explicit RecordingPrompter(PrivateKeyring& keyring) : m_keyring(keyring) {}

public slots:
    Q_SCRIPTABLE void BeginPrompting(const QDBusObjectPath&)
    {
        // setDelayedReply stops Qt from replying when the slot returns; the kept message lets
        // dismissPrompts() answer it later.
        ++m_keyring.m_prompts;
        setDelayedReply(true);
        m_keyring.m_held << message();
    }
    Q_SCRIPTABLE void StopPrompting(const QDBusObjectPath&) {}

private:
    PrivateKeyring& m_keyring;
};

PrivateKeyring::PrivateKeyring() : m_bus(std::make_unique<PrivateBus>())
{
    const QString address = m_bus->address();
    // A failed bus or connection leaves running false and SecretService's connection unchanged.
    if (address.isEmpty())
        return;
    QDBusConnection prompter = QDBusConnection::connectToBus(address, prompterConnection);
    QDBusConnection client = QDBusConnection::connectToBus(address, clientConnection);
    if (!prompter.isConnected() || !client.isConnected())
        return;
    auto* recorder = new RecordingPrompter(*this);
    recorder->setParent(this);
    prompter.registerObject(u"/org/gnome/keyring/Prompter"_s, recorder,
                            QDBusConnection::ExportScriptableSlots);
    prompter.registerService(u"org.gnome.keyring.SystemPrompter"_s);

    // A home of its own: the keyring's files and its control socket stay in the bus's folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [variable, folder] : {std::pair{"HOME", u"home"_s},
                                           {"XDG_DATA_HOME", u"data"_s},
                                           {"XDG_CONFIG_HOME", u"config"_s},
                                           {"XDG_RUNTIME_DIR", u"run"_s}}) {
        const QString path = m_bus->filePath(folder);
        QDir().mkpath(path);
        // Each folder is created and restricted to its owner before the daemon's environment
        // points at it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(variable), path);
    }
    // The daemon's session bus is the private one, so its secrets name registers there.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    m_keyring.setProcessEnvironment(environment);
    m_keyring.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_keyring.start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    if (!m_keyring.waitForStarted())
        return;
    // With --unlock the daemon reads the password from standard input; closing the channel ends
    // that input so the daemon can go on.
    m_keyring.write(keyringPassword);
    m_keyring.closeWriteChannel();
    // The keyring counts as running once the secrets name appears on the bus, within ten seconds.
    m_running =
        QTest::qWaitFor([&] { return client.interface()->isServiceRegistered(secretsName).value(); }, 10000);
    SecretService::useConnection(clientConnection);
}

PrivateKeyring::~PrivateKeyring()
{
    // SecretService gives up the connection first; then the held prompts are answered, so no call
    // stays pending while the daemon is stopped.
    SecretService::useConnection({});
    dismissPrompts();
    if (m_keyring.state() != QProcess::NotRunning) {
        m_keyring.terminate();
        m_keyring.waitForFinished(2000);
    }
    QDBusConnection::disconnectFromBus(clientConnection);
    QDBusConnection::disconnectFromBus(prompterConnection);
}

bool PrivateKeyring::store(const QString& account, const QByteArray& value)
{
    int exitCode = -1;
    secretTool({u"store"_s, u"--label=Zorvane"_s, u"service"_s, u"Zorvane"_s, u"account"_s, account}, value,
               &exitCode, m_keyring.processEnvironment());
    // Only an exit code of 0 counts as stored; the initial -1 counts as failure.
    return exitCode == 0;
}

QByteArray PrivateKeyring::lookup(const QString& account)
{
    // No input is given and no exit code is asked for; the result is what secretTool returns.
    return secretTool({u"lookup"_s, u"service"_s, u"Zorvane"_s, u"account"_s, account}, {}, nullptr,
                      m_keyring.processEnvironment());
}

QString PrivateKeyring::defaultCollection()
{
    const QDBusReply<QDBusObjectPath> alias =
        QDBusConnection(clientConnection)
            .call(QDBusMessage::createMethodCall(secretsName, secretsPath,
                                                 u"org.freedesktop.Secret.Service"_s, u"ReadAlias"_s)
                  << u"default"_s);
    // ReadAlias names the collection behind the default alias; a failed reply gives an empty path.
    return alias.isValid() ? alias.value().path() : QString();
}

bool PrivateKeyring::lock()
{
    SecretService::registerTypes();
    // Locks only the default collection, passed as a one-element path list in SecretService's
    // registered type.
    const SecretService::Paths collections{QDBusObjectPath(defaultCollection())};
    QDBusMessage call = QDBusMessage::createMethodCall(secretsName, secretsPath,
                                                       u"org.freedesktop.Secret.Service"_s, u"Lock"_s);
    call << QVariant::fromValue(collections);
    return QDBusConnection(clientConnection).call(call).type() == QDBusMessage::ReplyMessage;
}

bool PrivateKeyring::unlock()
{
    SecretService::registerTypes();
    QDBusConnection client(clientConnection);
    QDBusMessage open = QDBusMessage::createMethodCall(secretsName, secretsPath,
                                                       u"org.freedesktop.Secret.Service"_s, u"OpenSession"_s);
    // A plain session takes an empty string as input and replies with an output and the session
    // path, the second argument, which carries the secret next.
    open << u"plain"_s << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage opened = client.call(open);
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    const auto session = qvariant_cast<QDBusObjectPath>(opened.arguments().at(1));
    // The master secret is the startup password with empty parameters, sent in that unencrypted
    // session.
    const SecretService::Secret master{session, {}, keyringPassword, u"text/plain"_s};
    // gnome-keyring's own way in, which its login module takes.
    QDBusMessage unlock = QDBusMessage::createMethodCall(
        secretsName, secretsPath, u"org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"_s,
        u"UnlockWithMasterPassword"_s);
    unlock << QVariant::fromValue(QDBusObjectPath(defaultCollection())) << QVariant::fromValue(master);
    return client.call(unlock).type() == QDBusMessage::ReplyMessage;
}

bool PrivateKeyring::waitForPrompts(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_prompts >= count; }, timeoutMs);
}

QString PrivateKeyring::busAddress() const
{
    return m_bus->address();
}

void PrivateKeyring::dismissPrompts()
{
    QDBusConnection prompter(prompterConnection);
    // exchange empties the held list first, so a second call sends nothing again.
    for (const QDBusMessage& call : std::exchange(m_held, {}))
        prompter.send(call.createErrorReply(QDBusError::Failed, u"Dismissed"_s));
}

#include "PrivateKeyring.moc"
