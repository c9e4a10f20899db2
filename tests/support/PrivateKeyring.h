#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>

class PrivateBus;
class RecordingPrompter;

// A secret service of this test process's own: gnome-keyring on a private bus, its keyring unlocked
// at start as a desktop login does it, and a stand-in for the desktop's prompt window that records
// each prompt and keeps it up until the test dismisses it. Points the program's credential store at
// that bus, so a test may lock the keyring without disturbing the tests beside it.
//
//     PrivateKeyring keyring;
//     QVERIFY(keyring.isRunning());
//     QVERIFY(keyring.store(u"password"_s, "geheim"));   // as `secret-tool store` does it
//     QVERIFY(keyring.lock());
//     ... code that reads the password: the service prompts ...
//     QVERIFY(keyring.waitForPrompts(1));
//     keyring.dismissPrompts();                            // as if the user closed the window
//     QVERIFY(keyring.unlock());                           // unlocked by other means
class PrivateKeyring : public QObject
{
    Q_OBJECT
public:
    PrivateKeyring();
    ~PrivateKeyring() override;

    bool isRunning() const { return m_running; }
    // For a program that takes this bus as its session bus.
    QString busAddress() const;

    // `secret-tool` against this keyring.
    bool store(const QString& account, const QByteArray& value);
    QByteArray lookup(const QString& account);

    bool lock();
    // With the keyring's own password, without a prompt.
    bool unlock();

    // Prompts shown so far, and the ones still up.
    int prompts() const { return m_prompts; }
    bool waitForPrompts(int count, int timeoutMs = 5000);
    void dismissPrompts();

private:
    friend class RecordingPrompter;
    QString defaultCollection();

    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_keyring;
    bool m_running = false;
    int m_prompts = 0;
    QList<QDBusMessage> m_held; // prompts still up: their calls, not yet answered
};
