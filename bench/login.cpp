// Session login against the fake router with the router's usual challenge sizes (60,000 and
// 6,000 rounds): key-derivation time next to a direct OpenSSL call on the same input, and the
// longest pause of the event loop while logins run.
#include "fakerouter/FakeLogin.h"
#include "fakerouter/FakeRouter.h"
#include "router/TR064Client.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <openssl/evp.h>

namespace {

constexpr quint32 rounds1 = 60000;
constexpr quint32 rounds2 = 6000;
constexpr int repeats = 6;
const QByteArray password = "1example!";
const QByteArray salt1 = QByteArray::fromHex("a7f3b2c1d4e5f60718293a4b5c6d7e8f");
const QByteArray salt2 = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

QByteArray direct(const QByteArray& secret, const QByteArray& salt, quint32 rounds)
{
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()), int(rounds),
                      EVP_sha256(), 32, reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

template <class Derive> double milliseconds(Derive derive)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray key = derive(derive(password, salt1, rounds1), salt2, rounds2);
    Q_ASSERT(key.size() == 32);
    return clock.nsecsElapsed() / 1e6;
}

// The best of several runs of each, alternating which goes first, so that neither profits from
// a warmer cache or a higher clock.
std::pair<double, double> bestAlternating()
{
    double ours = 1e9, openssl = 1e9;
    for (int i = 0; i < repeats; ++i) {
        if (i % 2 == 0) {
            ours = std::min(ours, milliseconds(&TR064Client::pbkdf2));
            openssl = std::min(openssl, milliseconds(&direct));
        } else {
            openssl = std::min(openssl, milliseconds(&direct));
            ours = std::min(ours, milliseconds(&TR064Client::pbkdf2));
        }
    }
    return {ours, openssl};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    const auto [ours, openssl] = bestAlternating();
    out << QStringLiteral("key derivation %1+%2 rounds: TR064Client::pbkdf2 %3 ms, PKCS5_PBKDF2_HMAC %4 ms, "
                          "ratio %5\n")
               .arg(rounds1)
               .arg(rounds2)
               .arg(ours, 0, 'f', 2)
               .arg(openssl, 0, 'f', 2)
               .arg(ours / openssl, 0, 'f', 3);

    FakeRouter router;
    if (!router.start())
        return 1;
    router.useForClients();
    FakeLogin login(router);
    login.setCredentials(QStringLiteral("admin"), QString::fromUtf8(password));
    login.setChallenge(QStringLiteral("2$%1$%2$%3$%4")
                           .arg(rounds1)
                           .arg(QString::fromLatin1(salt1.toHex()))
                           .arg(rounds2)
                           .arg(QString::fromLatin1(salt2.toHex())));

    // A 1 ms timer stands for the GUI: the longest gap between its ticks is the longest stall.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    int failures = 0;
    qint64 worstStall = 0;
    const auto run = [&]() -> QCoro::Task<> {
        // The same loop without a login, to tell our stalls from the machine's.
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        out << QStringLiteral("idle: longest event-loop stall %1 ms\n").arg(longestStall / 1e6, 0, 'f', 2);
        for (int i = 0; i < repeats; ++i) {
            TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"),
                               QString::fromUtf8(password));
            QElapsedTimer clock;
            clock.start();
            longestStall = 0;
            const TR064Result<QString> sid = co_await client.sid();
            failures += sid ? 0 : 1;
            worstStall = std::max(worstStall, longestStall);
            out << QStringLiteral("login %1: %2 ms, longest event-loop stall %3 ms\n")
                       .arg(i + 1)
                       .arg(clock.nsecsElapsed() / 1e6, 0, 'f', 1)
                       .arg(longestStall / 1e6, 0, 'f', 2);
        }
        tick.stop();
        app.quit();
    };
    QTimer::singleShot(0, &app, [&] {
        sinceTick.start();
        tick.start(1);
        run();
    });
    app.exec();

    out << QStringLiteral("%1 logins, %2 failed; longest event-loop stall %3 ms (aim: < 16 ms)\n")
               .arg(repeats)
               .arg(failures)
               .arg(worstStall / 1e6, 0, 'f', 2);
    return failures == 0 ? 0 : 1;
}
