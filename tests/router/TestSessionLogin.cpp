/*
 * Checks TR064Client's session login against a FakeRouter that serves a FakeLogin. It covers known
 * challenge-response pairs and fresh challenges in PBKDF2 and MD5 mode. It also covers how the
 * user name is form-encoded, refusal of malformed or too costly challenges, one login shared by
 * concurrent callers, the 600-second reuse of a session, cancellation and the switch command. Each
 * test runs client.sid() or client.aha() to completion with a blocking await, then inspects the
 * requests the router recorded. initTestCase starts the router once, while init gives every test a
 * new FakeLogin and an empty request log, so counts such as logins() cover only the current test.
 * The static pbkdf2 and hex helpers are also called directly.
 */
#include "fakerouter/FakeLogin.h"
#include "fakerouter/FakeRouter.h"
#include "router/TR064Client.h"

#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>
#include <openssl/evp.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Blocks in QCoro::waitFor until the coroutine finishes, so test bodies read sequentially; the
// task is moved in and consumed.
template <class T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// The session id, or the error's textual form.
QString outcome(const TR064Result<QString>& result)
{
    return result ? *result : result.error().describe();
}

// Accepts only a successful result of exactly 16 characters that differs from sixteen zeros, so an
// error and the all-zero string both fail the check.
bool isSessionID(const TR064Result<QString>& result)
{
    return result && result->size() == 16 && *result != QLatin1String("0000000000000000");
}

} // namespace

class TestSessionLogin : public QObject
{
    Q_OBJECT

    FakeRouter m_router;
    // Recreated in init() for every test, so a mode, challenge, round count or credentials set by
    // one test never reach the next.
    std::unique_ptr<FakeLogin> m_login;

    // Filters the router's full request log by HTTP method and exact path, keeping the order in
    // which requests arrived.
    QList<FakeRouter::Request> requests(const QByteArray& method, const QString& path) const
    {
        QList<FakeRouter::Request> found;
        for (const FakeRouter::Request& request : m_router.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Counts only POSTs to the login page, which carry a challenge response; the GET that fetches
    // the challenge is not counted, so 0 means no response was ever sent.
    qsizetype logins() const { return requests("POST", "/login_sid.lua").size(); }
    QUrlQuery lastSwitchQuery() const
    {
        // Requires at least one recorded switch request, since it takes the last one.
        return QUrlQuery(requests("GET", "/webservices/homeautoswitch.lua").last().query);
    }

private slots:
    void initTestCase()
    {
        // Started once for the whole test case; useForClients makes clients created afterwards
        // reach this router, and failuresPassOn restores that after pointing clients at another
        // router.
        QVERIFY(m_router.start());
        m_router.useForClients();
    }
    void init()
    {
        // The new FakeLogin is made first and the log cleared after, so each test starts with no
        // recorded requests.
        m_login = std::make_unique<FakeLogin>(m_router);
        m_router.clearRequests();
    }

    void knownAnswers_data()
    {
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("password");
        // Each row gives a challenge as the router would send it, the password, and the exact form
        // body the client must post.
        QTest::addColumn<QByteArray>("body");
        // Published by the router's maker; "$" and "-" are form-encoded.
        QTest::newRow("version 2") << "2$10000$5A1711$2000$5A1722"
                                   << "1example!"
                                   << QByteArray(
                                          "username=admin&response=5A1722%24"
                                          "1798a1672bca7c6463d6b245f82b53703b0f50813401b03e4045a5861e689adb");
        // A challenge without the "2$" prefix takes the MD5 path: the expected response is the
        // challenge, "-" encoded as %2D, then 32 hex digits, and the password holds a non-ASCII
        // letter. In the version 2 row the response starts with the challenge's last field
        // followed by an encoded "$" and 64 hex digits.
        QTest::newRow("md5") << "1234567z" << QString::fromUtf8("äbc")
                             << QByteArray(
                                    "username=admin&response=1234567z%2D9e224a41eeefa284df7bb0f26c2913e2");
    }
    // Besides the session id, checks that exactly one POST was made and compares its body byte for
    // byte. It also checks its form content type and that the login URL carries version=2 even
    // when the router answers with an MD5 challenge.
    void knownAnswers()
    {
        QFETCH(QString, challenge);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        m_login->setChallenge(challenge);
        m_login->setCredentials("admin", password);
        TR064Client client(QString("127.0.0.1"), "admin", password);
        QVERIFY(isSessionID(await(client.sid())));
        const QList<FakeRouter::Request> posts = requests("POST", "/login_sid.lua");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, body);
        QCOMPARE(posts.first().header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(posts.first().query, QString("version=2"));
    }

    void freshChallenges_data()
    {
        QTest::addColumn<FakeLogin::Mode>("mode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Rows mix both modes with non-ASCII users and passwords, including an emoji in MD5 mode,
        // and an empty user name, which must still log in.
        QTest::newRow("pbkdf2") << FakeLogin::Mode::Pbkdf2 << "admin"
                                << "secret";
        QTest::newRow("md5") << FakeLogin::Mode::Md5 << "admin"
                             << "secret";
        QTest::newRow("non-ascii") << FakeLogin::Mode::Pbkdf2 << QString::fromUtf8("jürgen.m@box")
                                   << QString::fromUtf8("pä$$ wört €");
        QTest::newRow("md5 non-ascii")
            << FakeLogin::Mode::Md5 << QString::fromUtf8("jürgen") << QString::fromUtf8("😀 ä");
        QTest::newRow("empty user") << FakeLogin::Mode::Pbkdf2 << ""
                                    << "secret";
    }
    // Each row logs in twice against freshly generated challenges: with the right password it must
    // yield a session id, and with one character added it must end as authFailed rather than as a
    // transport or parse error.
    void freshChallenges()
    {
        QFETCH(FakeLogin::Mode, mode);
        QFETCH(QString, user);
        QFETCH(QString, password);
        m_login->setMode(mode);
        m_login->setCredentials(user, password);
        TR064Client client(QString("127.0.0.1"), user, password);
        QVERIFY(isSessionID(await(client.sid())));

        TR064Client wrong(QString("127.0.0.1"), user, password + "x");
        QCOMPARE(outcome(await(wrong.sid())), QString("authFailed"));
    }

    void wrongUserIsRefused()
    {
        // The FakeLogin keeps its own credentials here, so logging in as "someone" must be refused
        // as authFailed.
        TR064Client client(QString("127.0.0.1"), "someone", "secret");
        QCOMPARE(outcome(await(client.sid())), QString("authFailed"));
    }

    void formEncoding_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("encoded");
        // Expected bytes of the username field. Letters and digits of any script and combining
        // marks pass as raw UTF-8. Anything else, including ".", "_", "~", "@", blank, "+", "&"
        // and non-ASCII symbols, is percent-encoded with upper-case hex, and a blank becomes %20,
        // never "+".
        QTest::newRow("umlauts stay") << QString::fromUtf8("jürgen") << QByteArray("j\xc3\xbcrgen");
        QTest::newRow("at sign and dot") << "a.b@c" << QByteArray("a%2Eb%40c");
        QTest::newRow("blank, plus, ampersand") << "a b+c&d" << QByteArray("a%20b%2Bc%26d");
        QTest::newRow("numbers of any script") << QString::fromUtf8("x٣²") << QByteArray("x\xd9\xa3\xc2\xb2");
        QTest::newRow("combining mark stays") << QString::fromUtf8("e\xcc\x81") << QByteArray("e\xcc\x81");
        QTest::newRow("symbol outside ascii") << QString::fromUtf8("€") << QByteArray("%E2%82%AC");
        QTest::newRow("emoji") << QString::fromUtf8("😀") << QByteArray("%F0%9F%98%80");
        QTest::newRow("underscore and tilde") << "_~" << QByteArray("%5F%7E");
    }
    void formEncoding()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, encoded);
        TR064Client client(QString("127.0.0.1"), user, "secret");
        // The login's outcome is ignored; only the first POST body up to "&response=" is compared,
        // which requires that at least one POST was sent.
        await(client.sid());
        const QByteArray body = requests("POST", "/login_sid.lua").first().body;
        QCOMPARE(body.first(body.indexOf("&response=")), "username=" + encoded);
    }

    void malformedChallenges_data()
    {
        QTest::addColumn<QString>("challenge");
        // Every row must fail before a response is posted: no challenge, an empty salt field, six
        // and four fields, a count that is not a number, a negative count, and a leading blank.
        QTest::newRow("none") << "";
        QTest::newRow("empty field") << "2$10000$$2000$5A1722";
        QTest::newRow("too many fields") << "2$10000$5A1711$2000$5A1722$00";
        QTest::newRow("too few fields") << "2$10000$5A1711$2000";
        QTest::newRow("count not a number") << "2$ten$5A1711$2000$5A1722";
        QTest::newRow("negative count") << "2$-1$5A1711$2000$5A1722";
        // 4294967296 is one past the largest 32-bit unsigned value, so a count parsed with
        // wrap-around would come out as 0.
        QTest::newRow("count beyond 32 bits") << "2$10000$5A1711$4294967296$5A1722";
        QTest::newRow("count with blank") << "2$ 10000$5A1711$2000$5A1722";
    }
    void malformedChallenges()
    {
        QFETCH(QString, challenge);
        m_login->setChallenge(challenge);
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        // Malformed challenges end as badResponse, and logins() of 0 shows that nothing was
        // posted.
        QCOMPARE(outcome(await(client.sid())), QString("badResponse"));
        QCOMPARE(logins(), 0);
    }

    // Billions of rounds would keep a core busy for many minutes at every login.
    void excessiveRoundCountsAreRefused_data()
    {
        QTest::addColumn<QString>("challenge");
        // 5000001 is one above the 5,000,000 rounds named in the expected message; the first and
        // the second stage count are each checked on their own, and the last row uses the largest
        // int as first count.
        QTest::newRow("first stage") << "2$5000001$5A1711$2000$5A1722";
        QTest::newRow("second stage") << "2$10000$5A1711$5000001$5A1722";
        QTest::newRow("largest int") << "2$2147483647$5a1711ce1a01b3d0$1$bc41d52b2a8a8b2b";
    }
    void excessiveRoundCountsAreRefused()
    {
        QFETCH(QString, challenge);
        m_login->setChallenge(challenge);
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        const TR064Result<QString> result = await(client.sid());
        // The refusal has its own error kind, tooManyRounds, with a German message stating the
        // cap, and like a malformed challenge it posts no response.
        QCOMPARE(outcome(result), QString("tooManyRounds"));
        QCOMPARE(result.error().message(),
                 QString::fromUtf8(
                     "Anmeldung abgebrochen: Die FRITZ!Box verlangt mehr als 5.000.000 Rechenrunden"));
        QCOMPARE(logins(), 0);
    }

    // Callers that ask while a login runs wait for that login instead of deriving a key each.
    void concurrentCallersShareOneLogin()
    {
        // Raised round counts make each derivation costly, which is what the three callers must
        // not repeat.
        m_login->setIterations(200000, 20000);
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        // All three tasks are created before any is awaited; one challenge GET, one POST and the
        // same session id for each caller show they shared a single login.
        std::vector<QCoro::Task<TR064Result<QString>>> callers;
        for (int i = 0; i < 3; ++i)
            callers.push_back(client.sid());
        const TR064Result<QString> first = await(std::move(callers[0]));
        QVERIFY(isSessionID(first));
        QCOMPARE(await(std::move(callers[1])), first);
        QCOMPARE(await(std::move(callers[2])), first);
        QCOMPARE(requests("GET", "/login_sid.lua").size(), 1);
        QCOMPARE(logins(), 1);

        // A failed login is shared the same way, and the next caller tries again.
        m_login->setCredentials("admin", "changed");
        // Aging by 600 s expires the cached id, so the next two sid() calls must log in again
        // against the changed password.
        client.ageSessionForTesting(600s);
        auto refused = client.sid();
        auto alsoRefused = client.sid();
        QCOMPARE(outcome(await(std::move(refused))), QString("authFailed"));
        QCOMPARE(outcome(await(std::move(alsoRefused))), QString("authFailed"));
        // Two refused callers but only one more POST: the failed attempt was shared. After the
        // password is restored the next call logs in again, so the failure was not cached.
        QCOMPARE(logins(), 2);
        m_login->setCredentials("admin", "secret");
        QVERIFY(isSessionID(await(client.sid())));
        QCOMPARE(logins(), 3);
    }

    void failuresPassOn()
    {
        // With an empty password nothing is sent at all: sid() and aha() both report noCredentials
        // and the router's log stays empty.
        TR064Client noPassword(QString("127.0.0.1"), "admin", "");
        QCOMPARE(outcome(await(noPassword.sid())), QString("noCredentials"));
        QCOMPARE(outcome(await(noPassword.aha("1", "getswitchstate"))), QString("noCredentials"));
        QVERIFY(m_router.requests().isEmpty());

        // A reset connection on the login path surfaces as a Transport error; the fault is cleared
        // right after the await so that a failing check cannot leave it active.
        m_router.setFault("/login_sid.lua", FakeRouter::Fault::Reset);
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        const TR064Result<QString> reset = await(client.sid());
        m_router.setFault("/login_sid.lua", FakeRouter::Fault::None);
        QVERIFY(!reset);
        QCOMPARE(reset.error().kind(), TR064Error::Kind::Transport);

        // A second FakeRouter with no FakeLogin answers the login path with 404, which passes on
        // as http(404); clients are pointed back at m_router before the check for the same reason.
        FakeRouter bare;
        QVERIFY(bare.start());
        bare.useForClients();
        const TR064Result<QString> missing = await(client.sid());
        m_router.useForClients();
        QCOMPARE(outcome(missing), QString("http(404)"));
    }

    void sessionIsReusedFor600Seconds()
    {
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        const TR064Result<QString> first = await(client.sid());
        QVERIFY(isSessionID(first));
        // At 599 s the cached id is returned without a POST; one more second brings the age to 600
        // s and forces a new login with a different id.
        client.ageSessionForTesting(599s);
        QCOMPARE(await(client.sid()), first);
        QCOMPARE(logins(), 1);

        client.ageSessionForTesting(1s);
        const TR064Result<QString> second = await(client.sid());
        QVERIFY(isSessionID(second));
        QVERIFY(second != first);
        QCOMPARE(logins(), 2);

        // Every client logs in for itself.
        TR064Client other(QString("127.0.0.1"), "admin", "secret");
        // A new client logs in for itself, adding a third POST.
        QVERIFY(isSessionID(await(other.sid())));
        QCOMPARE(logins(), 3);
    }

    void failedLoginCachesNothing()
    {
        // The router's password differs from the client's, so the first login is refused; once it
        // matches again, the same client succeeds with a second POST, showing the refusal left
        // nothing cached.
        m_login->setCredentials("admin", "changed");
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        QCOMPARE(outcome(await(client.sid())), QString("authFailed"));
        m_login->setCredentials("admin", "secret");
        QVERIFY(isSessionID(await(client.sid())));
        QCOMPARE(logins(), 2);
    }

    // At the most rounds allowed, the key takes half a minute: neither a client that goes nor
    // "Beenden" waits for it. The login ends as cancelled without answering the challenge, and the
    // thread that derived the key is free again.
    void loginAtTheCapStops_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("client gone") << false;
        QTest::newRow("application quits") << true;
    }
    void loginAtTheCapStops()
    {
        QFETCH(bool, quit);
        // Exactly the cap in both stages, so the challenge is accepted and derivation starts.
        m_login->setIterations(5'000'000, 5'000'000);
        auto client = std::make_unique<TR064Client>(QString("127.0.0.1"), "admin", "secret");
        QCoro::Task<TR064Result<QString>> login = client->sid();
        // QTRY_COMPARE spins the event loop until the challenge GET arrives, so the derivation is
        // already under way when the client is destroyed or the application quits.
        QTRY_COMPARE(requests("GET", "/login_sid.lua").size(), 1);
        if (quit) {
            // The zero-delay timer quits the loop that exec() starts, so exec() returns as soon as
            // the quit has been processed.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            QCoreApplication::exec();
        } else {
            client.reset();
        }
        QCOMPARE(outcome(await(std::move(login))), QString("authFailed"));
        QCOMPARE(logins(), 0);
        // waitForDone returning true shows the global thread pool finished its work instead of
        // running on.
        QVERIFY(QThreadPool::globalInstance()->waitForDone());
    }

    void switchCommand_data()
    {
        QTest::addColumn<QString>("ain");
        QTest::addColumn<std::optional<QString>>("parameter");
        // Rows give the AIN, an optional param and the expected query, with %1 standing for the
        // session id.
        QTest::addColumn<QString>("query");
        QTest::newRow("blanks removed") << "08761 0000434" << std::optional<QString>("44")
                                        << "ain=087610000434&switchcmd=sethkrtsoll&sid=%1&param=44";
        QTest::newRow("without parameter")
            << "087610000434" << std::optional<QString>() << "ain=087610000434&switchcmd=sethkrtsoll&sid=%1";
        // Blanks are stripped from the AIN at the ends and inside, and "&" and "=" are encoded. In
        // the param, "~", "-", "." and "_" stay while blank, "/" and "ä" are encoded, the latter
        // as UTF-8.
        QTest::newRow("values percent-encoded")
            << " 1&x=2 " << std::optional<QString>(QString::fromUtf8("a b/ä~-._"))
            << "ain=1%26x%3D2&switchcmd=sethkrtsoll&sid=%1&param=a%20b%2F%C3%A4~-._";
    }
    void switchCommand()
    {
        QFETCH(QString, ain);
        QFETCH(std::optional<QString>, parameter);
        QFETCH(QString, query);
        // The answer is non-ASCII UTF-8 ending in a newline; aha() must return it decoded and
        // untrimmed.
        m_login->setSwitchAnswer(QString::fromUtf8("44 ä\n").toUtf8());
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        QCOMPARE(outcome(await(client.aha(ain, "sethkrtsoll", parameter))), QString::fromUtf8("44 ä\n"));
        // A second sid() returns the cached session without logging in again, so its id can be put
        // into the expected query.
        const QString sid = *await(client.sid());
        const QList<FakeRouter::Request> sent = requests("GET", "/webservices/homeautoswitch.lua");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, query.arg(sid));
        // Switch commands go to the web port, not the TR064 port.
        QCOMPARE(sent.first().port, FakeRouter::Port::Web);
    }

    void switchAnswerThatIsNoUtf8ReadsEmpty()
    {
        // Bytes that are not valid UTF-8 still give a successful result, but its text is empty
        // rather than partly decoded.
        m_login->setSwitchAnswer("ok\xff\xfe");
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        const TR064Result<QString> answer = await(client.aha("1", "getswitchstate"));
        QVERIFY(answer);
        QCOMPARE(*answer, QString());
    }

    void switchFailuresPassOn()
    {
        TR064Client client(QString("127.0.0.1"), "admin", "secret");
        QVERIFY(await(client.aha("1", "getswitchstate")));
        // A session the router has forgotten stays cached and is refused.
        m_login->endSessions();
        // The forgotten session gives http(403), and logins() staying at 1 shows the client did
        // not log in again on its own.
        QCOMPARE(outcome(await(client.aha("1", "getswitchstate"))), QString("http(403)"));
        QCOMPARE(logins(), 1);

        TR064Client wrong(QString("127.0.0.1"), "admin", "wrong");
        // A wrong password fails at login; the switch request count stays at 2, so no switch
        // command was sent without a session.
        QCOMPARE(outcome(await(wrong.aha("1", "getswitchstate"))), QString("authFailed"));
        QCOMPARE(requests("GET", "/webservices/homeautoswitch.lua").size(), 2);
    }

    void hexHelpers()
    {
        // hex writes two lower-case digits per byte, zero byte included. hexData drops an odd
        // trailing digit ("5a17f" gives two bytes) and makes bytes only from adjacent hex digit
        // pairs, so "zz12+1 1gA" yields just 0x12; empty input gives an empty array.
        QCOMPARE(TR064Client::hex(QByteArray("\x00\x5a\xff", 3)), QString("005aff"));
        QCOMPARE(TR064Client::hexData(u"5A1711"), QByteArray("\x5a\x17\x11"));
        QCOMPARE(TR064Client::hexData(u"5a17f"), QByteArray("\x5a\x17"));
        QCOMPARE(TR064Client::hexData(u"zz12+1 1gA"), QByteArray("\x12"));
        QCOMPARE(TR064Client::hexData(u""), QByteArray());
    }

    void pbkdf2_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<quint32>("rounds");
        // Each row gives password, salt, round count and the expected 32-byte PBKDF2-HMAC-SHA256
        // key.
        QTest::addColumn<QByteArray>("key");
        // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" with salt "salt", one round, and
        // the first 32 bytes of "Password" with "NaCl", 80,000 rounds.
        QTest::newRow("one round") << QByteArray("passwd") << QByteArray("salt") << 1u
                                   << QByteArray::fromHex(
                                          "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20"
                                          "dacbc");
        QTest::newRow("80,000 rounds") << QByteArray("Password") << QByteArray("NaCl") << 80000u
                                       << QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0"
                                                              "414aeff08876b34ab56");
        // The inputs of RFC 6070 with SHA-256, as commonly published.
        QTest::newRow("two rounds")
            << QByteArray("password") << QByteArray("salt") << 2u
            << QByteArray::fromHex("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096 rounds")
            << QByteArray("password") << QByteArray("salt") << 4096u
            << QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("zero rounds give a zero key")
            << QByteArray("passwd") << QByteArray("salt") << 0u << QByteArray(32, '\0');
        // 0x80000000 does not fit a signed int, so this count is expected to give the same result
        // as zero rounds.
        QTest::newRow("beyond int give a zero key")
            << QByteArray("passwd") << QByteArray("salt") << 0x80000000u << QByteArray(32, '\0');
    }
    void pbkdf2()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(quint32, rounds);
        QFETCH(QByteArray, key);
        QCOMPARE(TR064Client::pbkdf2(password, salt, rounds), key);
    }

    // The key is derived in pieces of rounds; around their ends it is still OpenSSL's.
    void pbkdf2InPieces_data()
    {
        QTest::addColumn<quint32>("rounds");
        // The counts straddle 4096 and 8192 and add one larger count, and the password holds a
        // zero byte; each is compared with one uninterrupted OpenSSL derivation.
        for (const quint32 rounds : {4095u, 4097u, 8192u, 8193u, 60000u})
            QTest::addRow("%u rounds", rounds) << rounds;
    }
    void pbkdf2InPieces()
    {
        QFETCH(quint32, rounds);
        const QByteArray password = QByteArray::fromHex("00ff7a");
        const QByteArray salt = QByteArray::fromHex("5a1711ce1a01b3d0");
        QByteArray expected(32, '\0');
        // Reference key from a single PKCS5_PBKDF2_HMAC call with SHA-256 and 32 output bytes;
        // sizes and the count are cast to int because this API takes int.
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          int(rounds), EVP_sha256(), int(expected.size()),
                          reinterpret_cast<unsigned char*>(expected.data()));
        QCOMPARE(TR064Client::pbkdf2(password, salt, rounds), expected);
    }

    // Asked to stop from another thread, a derivation at the most rounds a login allows gives up
    // instead of handing out a key half a minute later.
    void pbkdf2Stops()
    {
        std::stop_source stop;
        std::optional<QByteArray> key;
        std::thread deriving(
            [&] { key = TR064Client::stoppablePbkdf2("secret", "salt", 5'000'000, stop.get_token()); });
        // The stop may come before the derivation has even begun; either way the result must be an
        // empty optional, and join() ensures key is no longer written when it is checked.
        stop.request_stop();
        deriving.join();
        QVERIFY(!key);
    }
};

QTEST_GUILESS_MAIN(TestSessionLogin)
#include "TestSessionLogin.moc"
