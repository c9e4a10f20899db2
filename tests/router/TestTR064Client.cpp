/*
 * Checks TR064Client's transport layer against a FakeRouter on loopback. It covers SOAP envelopes
 * as sent, how HTTP statuses and UPnP fault codes map to TR064Error kinds, and tolerant reading of
 * answers. It also covers HTTP Digest authentication and where its credential is reused,
 * concurrent calls, the threads on which work runs, URL checks, timeouts, the body size limit and
 * shutdown. initTestCase starts the router once and registers two SOAP actions, and init restores
 * ports, router credentials and an empty request log before each test because several tests change
 * them. Results are reduced to a short outcome string, and authorizations() summarises what went
 * over the wire.
 */
#include "fakerouter/FakeDigest.h"
#include "fakerouter/FakeRouter.h"
#include "router/TR064Client.h"

#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {
// Service type for every SOAP call here; soapEnvelope writes the same URN, so envelopes built here
// and by the client can be compared byte for byte.
const QString service = QStringLiteral("urn:dslforum-org:service:Test:1");

// Blocks in QCoro::waitFor until the task finishes, so tests can await coroutines one after
// another.
template <class T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// "ok" for a success, else the error's textual form.
template <class T> QString outcome(const TR064Result<T>& result)
{
    return result ? QStringLiteral("ok") : result.error().describe();
}

// Builds the exact bytes the client should send: %1 is the action, used for both the opening and
// the closing tag, and %2 the already serialised arguments; the text is encoded as UTF-8.
QByteArray soapEnvelope(const QString& action, const QString& arguments)
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n"
                "<s:Body><u:%1 xmlns:u=\"urn:dslforum-org:service:Test:1\">%2</u:%1></s:Body></s:Envelope>")
                .arg(action, arguments))
        .toUtf8();
}

// One character per request the router saw: "A" when it carried an Authorization header, else "-".
QString authorizations(const FakeRouter& router)
{
    QString seen;
    for (const FakeRouter::Request& request : router.requests())
        seen += request.header("authorization").isEmpty() ? u'-' : u'A';
    return seen;
}

FakeRouter::Response answer(int status, QByteArray body, QByteArray contentType = "text/html")
{
    // The content type defaults to text/html unless a test passes another.
    return FakeRouter::Response(status, std::move(body), std::move(contentType));
}
} // namespace

class TestTR064Client : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void credentialsAndURLs_data();
    void credentialsAndURLs();
    void envelopeOnTheWire_data();
    void envelopeOnTheWire();
    void statusTable_data();
    void statusTable();
    void faultInsideSuccessIsNoFailure();
    void bodyThatIsNoXML();
    void spoiltValueCostsOnlyItself_data();
    void spoiltValueCostsOnlyItself();
    void digest_data();
    void digest();
    void credentialsAreKeptForTheClient();
    void otherChallengesGetNoPassword_data();
    void otherChallengesGetNoPassword();
    void concurrentCalls();
    void actionsInTurnEndAtTheFirstFailure();
    void workStaysOffTheCallersThread();
    void urlThatDoesNotFormSendsNothing_data();
    void urlThatDoesNotFormSendsNothing();
    void transportFailures_data();
    void transportFailures();
    void silentRouterTimesOut();
    void connectionRefused();
    void oversizedBodyFails();
    void destroyedClientEndsRequests();
    void quittingStopsReading();

private:
    FakeRouter m_router;
    RouterPorts m_ports;
};

void TestTR064Client::initTestCase()
{
    QVERIFY(m_router.start());
    // Saved so that init and the tests that install other ports can restore the router's real
    // ones.
    m_ports = m_router.ports();
    // GetInfo echoes NewIn back as NewEcho and adds NewState=Up; it lies in the part the router
    // protects with Digest, while Echo below answers NewOut=1 without authentication.
    m_router.onSoap(
        QStringLiteral("/upnp/control/test"), QStringLiteral("GetInfo"), [](const FakeRouter::Arguments& in) {
            return FakeRouter::SoapAnswer{{{QStringLiteral("NewEcho"), in.value(QStringLiteral("NewIn"))},
                                           {QStringLiteral("NewState"), QStringLiteral("Up")}}};
        });
    m_router.onSoap(QStringLiteral("/igdupnp/control/open"), QStringLiteral("Echo"),
                    FakeRouter::SoapAnswer{{{QStringLiteral("NewOut"), QStringLiteral("1")}}});
}

void TestTR064Client::init()
{
    // Restored before each test because credentialsAndURLs and connectionRefused install other
    // ports; credentials are reset because digest changes the router's user.
    RouterPorts::override(m_ports);
    m_router.setCredentials(QStringLiteral("admin"), QStringLiteral("secret"));
    m_router.clearRequests();
}

void TestTR064Client::credentialsAndURLs_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // hasCredentials depends only on the password: an empty user with a password counts, a user
    // with no password does not.
    QTest::addColumn<bool>("hasCredentials");
    QTest::newRow("user and password") << "admin"
                                       << "pw" << true;
    QTest::newRow("password only") << ""
                                   << "pw" << true;
    QTest::newRow("user only") << "admin"
                               << "" << false;
}

void TestTR064Client::credentialsAndURLs()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, hasCredentials);
    // With default ports the TR064 URL carries port 49000 and the web URL none. After the override
    // the same client's webURL shows the new web port, so URLs are built from the current
    // RouterPorts on each call, not fixed at construction.
    RouterPorts::override(RouterPorts{});
    TR064Client client(QStringLiteral("fritz.box"), user, password);
    QCOMPARE(client.hasCredentials(), hasCredentials);
    QCOMPARE(client.baseURL(), QStringLiteral("http://fritz.box:49000"));
    QCOMPARE(client.webURL(), QStringLiteral("http://fritz.box"));
    RouterPorts::override(m_ports);
    QCOMPARE(client.webURL(), QStringLiteral("http://fritz.box:%1").arg(m_ports.web));
}

void TestTR064Client::envelopeOnTheWire_data()
{
    QTest::addColumn<TR064Client::Arguments>("arguments");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no arguments") << TR064Client::Arguments{} << soapEnvelope("Echo", "");
    // "&" must be escaped first: the "&lt;" already in the value becomes "&amp;lt;", so it is not
    // taken as an entity, and quotes and apostrophes stay as they are.
    QTest::newRow("ampersand first, then < and >")
        << TR064Client::Arguments{{"NewIn", "a&b<c>d &lt; \"'"}}
        << soapEnvelope("Echo", "<NewIn>a&amp;b&lt;c&gt;d &amp;lt; \"'</NewIn>");
    QTest::newRow("several, joined without separator")
        << TR064Client::Arguments{{"NewA", "1"}, {"NewB", "ü"}}
        << soapEnvelope("Echo", "<NewA>1</NewA><NewB>ü</NewB>");
}

void TestTR064Client::envelopeOnTheWire()
{
    QFETCH(TR064Client::Arguments, arguments);
    QFETCH(QByteArray, body);
    // Empty credentials suffice because Echo is on the open service.
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    const auto result = await(
        client.soap(QStringLiteral("/igdupnp/control/open"), service, QStringLiteral("Echo"), arguments));
    QCOMPARE(outcome(result), QStringLiteral("ok"));
    QCOMPARE(result->value(QStringLiteral("NewOut")), QStringLiteral("1"));

    const auto requests = m_router.requests();
    QCOMPARE(requests.size(), 1);
    const FakeRouter::Request& sent = requests.first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QStringLiteral("/igdupnp/control/open"));
    // Content type with quoted charset, and SOAPACTION as service URN, "#", action; the static
    // envelope() must give the same bytes as the wire.
    QCOMPARE(sent.header("content-type"), QByteArray("text/xml; charset=\"utf-8\""));
    QCOMPARE(sent.header("soapaction"), QByteArray("urn:dslforum-org:service:Test:1#Echo"));
    QCOMPARE(sent.body, body);
    QCOMPARE(TR064Client::envelope(service, QStringLiteral("Echo"), arguments), body);
}

void TestTR064Client::statusTable_data()
{
    QTest::addColumn<FakeRouter::Response>("response");
    QTest::addColumn<QString>("expected");
    // Rows pair a router response with the expected outcome and the German message for the user,
    // which is empty where success is expected.
    QTest::addColumn<QString>("message");
    QTest::newRow("200") << answer(200, "<a>1</a>") << "ok"
                         << "";
    QTest::newRow("204") << answer(204, "") << "ok"
                         << "";
    // A 401 without a challenge leaves nothing to answer and ends as authFailed.
    QTest::newRow("401 without a challenge") << answer(401, "no") << "authFailed"
                                             << "Anmeldung an der FRITZ!Box fehlgeschlagen";
    QTest::newRow("403") << answer(403, "") << "http(403)"
                         << "HTTP-Fehler 403";
    QTest::newRow("404") << answer(404, "<html/>") << "http(404)"
                         << "HTTP-Fehler 404";
    // The UPnP error code is read from the 500 body. Code 606 maps to authFailed like a refused
    // login, while other codes become upnp(code).
    QTest::newRow("500, error 401") << answer(500, FakeRouter::faultBody("401")) << "upnp(\"401\")"
                                    << "FRITZ!Box-Fehler 401";
    QTest::newRow("500, error 714") << answer(500, FakeRouter::faultBody("714")) << "upnp(\"714\")"
                                    << "FRITZ!Box-Fehler 714";
    QTest::newRow("500, error 606") << answer(500, FakeRouter::faultBody("606")) << "authFailed"
                                    << "Anmeldung an der FRITZ!Box fehlgeschlagen";
    // Without an error code in the body, the status itself serves as the code.
    QTest::newRow("500 without an error code") << answer(500, "<html>Internal</html>") << "upnp(\"500\")"
                                               << "FRITZ!Box-Fehler 500";
    // The errorCode element is found even under a namespace prefix.
    QTest::newRow("500 with a prefixed error code")
        << answer(500, "<e:x xmlns:e=\"u\"><e:errorCode>820</e:errorCode></e:x>") << "upnp(\"820\")"
        << "FRITZ!Box-Fehler 820";
    QTest::newRow("503") << answer(503, "") << "http(503)"
                         << "HTTP-Fehler 503";
}

void TestTR064Client::statusTable()
{
    QFETCH(FakeRouter::Response, response);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    // Each row gets its own handler path named after the data tag, which holds blanks and commas,
    // so the URL is percent-encoded with "/" kept.
    const QString path = QStringLiteral("/status/") + QTest::currentDataTag();
    m_router.onGet(path, [response](const FakeRouter::Request&) { return response; });
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    const auto result = await(client.fetch(client.baseURL() + QUrl::toPercentEncoding(path, "/")));
    QCOMPARE(outcome(result), expected);
    // On success fetch hands back the body bytes unchanged.
    if (result)
        QCOMPARE(*result, response.body);
    else
        QCOMPARE(result.error().message(), message);
}

void TestTR064Client::faultInsideSuccessIsNoFailure()
{
    // A 200 whose body is a SOAP fault counts as success; the fault's leaves, errorCode and
    // faultstring, are returned as ordinary values.
    m_router.onPost(QStringLiteral("/upnp/control/fault200"), [](const FakeRouter::Request&) {
        return answer(200, FakeRouter::faultBody(QStringLiteral("714")), "text/xml");
    });
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    const auto result =
        await(client.soap(QStringLiteral("/upnp/control/fault200"), service, QStringLiteral("GetInfo")));
    QCOMPARE(outcome(result), QStringLiteral("ok"));
    QCOMPARE(result->value(QStringLiteral("errorCode")), QStringLiteral("714"));
    QCOMPARE(result->value(QStringLiteral("faultstring")), QStringLiteral("UPnPError"));
}

void TestTR064Client::bodyThatIsNoXML()
{
    m_router.onPost(QStringLiteral("/upnp/control/text"),
                    [](const FakeRouter::Request&) { return answer(200, "plain words", "text/plain"); });
    // The same non-XML text is served for SOAP and for fetch: SOAP gives ok with no values, fetch
    // returns the raw bytes.
    m_router.setDocument(QStringLiteral("/text.txt"), "plain words", FakeRouter::Port::TR064, "text/plain");
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    const auto leaves =
        await(client.soap(QStringLiteral("/upnp/control/text"), service, QStringLiteral("X")));
    QCOMPARE(outcome(leaves), QStringLiteral("ok"));
    QVERIFY(leaves->isEmpty());
    const auto bytes = await(client.fetch(client.baseURL() + QStringLiteral("/text.txt")));
    QCOMPARE(outcome(bytes), QStringLiteral("ok"));
    QCOMPARE(*bytes, QByteArray("plain words"));
}

// A value in another encoding, or with a control character, leaves the answer's other values.
void TestTR064Client::spoiltValueCostsOnlyItself_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("read");
    QTest::newRow("not UTF-8") << QByteArray("M\xfcller") << QStringLiteral("M\uFFFDller");
    QTest::newRow("escape") << QByteArray("a\x1b[1mb") << QStringLiteral("a[1mb");
    QTest::newRow("reference to NUL") << QByteArray("a&#0;b") << QStringLiteral("ab");
}

void TestTR064Client::spoiltValueCostsOnlyItself()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, read);
    // The "@" placeholder is replaced after encoding to UTF-8, so bytes that are not valid UTF-8
    // reach the body unchanged.
    const QByteArray body =
        soapEnvelope(QStringLiteral("GetInfoResponse"),
                     QStringLiteral("<NewFirst>1</NewFirst><NewName>@</NewName><NewLast>2</NewLast>"))
            .replace('@', value);
    m_router.onPost(QStringLiteral("/upnp/control/spoilt"),
                    [body](const FakeRouter::Request&) { return answer(200, body, "text/xml"); });
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    const auto leaves =
        await(client.soap(QStringLiteral("/upnp/control/spoilt"), service, QStringLiteral("GetInfo")));
    QCOMPARE(outcome(leaves), QStringLiteral("ok"));
    // Only the spoilt value is repaired: the invalid byte becomes U+FFFD, the escape character and
    // the reference to NUL are dropped, and NewFirst and NewLast are read intact.
    QCOMPARE(*leaves, (XMLLeaves::Map{{QStringLiteral("NewFirst"), QStringLiteral("1")},
                                      {QStringLiteral("NewName"), read},
                                      {QStringLiteral("NewLast"), QStringLiteral("2")}}));
}

void TestTR064Client::digest_data()
{
    QTest::addColumn<QString>("routerUser");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    // Of two requests in a row: "A" when the router saw an Authorization header, else "-".
    QTest::addColumn<QString>("attempts");
    // "-AA": the first call goes out bare, is repeated with Authorization after the 401 challenge,
    // and the second call is authorised at once.
    QTest::newRow("right password") << "admin"
                                    << "admin"
                                    << "secret"
                                    << "ok"
                                    << "-AA";
    QTest::newRow("empty user, right password") << ""
                                                << ""
                                                << "secret"
                                                << "ok"
                                                << "-AA";
    // "-A-A": a credential the router refused is not kept, so the second call starts bare again.
    QTest::newRow("wrong password") << "admin"
                                    << "admin"
                                    << "wrong"
                                    << "authFailed"
                                    << "-A-A";
    QTest::newRow("user with umlaut") << "jörg"
                                      << "jörg"
                                      << "secret"
                                      << "ok"
                                      << "-AA";
    QTest::newRow("wrong user") << "admin"
                                << "guest"
                                << "secret"
                                << "authFailed"
                                << "-A-A";
    // "--": with an empty password the client never answers the challenge.
    QTest::newRow("empty password") << "admin"
                                    << "admin"
                                    << ""
                                    << "authFailed"
                                    << "--";
}

void TestTR064Client::digest()
{
    QFETCH(QString, routerUser);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QFETCH(QString, attempts);
    m_router.setCredentials(routerUser, QStringLiteral("secret"));
    TR064Client client(QStringLiteral("127.0.0.1"), user, password);
    // Two calls on one client show whether the credential won on the first call is reused by the
    // second.
    for (int i = 0; i < 2; ++i) {
        const auto result =
            await(client.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo"),
                              {{QStringLiteral("NewIn"), QStringLiteral("x&y")}}));
        QCOMPARE(outcome(result), expected);
        if (result) {
            QCOMPARE(result->value(QStringLiteral("NewEcho")), QStringLiteral("x&y"));
            QCOMPARE(result->value(QStringLiteral("NewState")), QStringLiteral("Up"));
        }
    }
    QCOMPARE(authorizations(m_router), attempts);
}

void TestTR064Client::credentialsAreKeptForTheClient()
{
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(outcome(await(
                     client.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo")))),
                 QStringLiteral("ok"));
    // The credential is kept for the client's life: later requests carry it at once.
    QCOMPARE(authorizations(m_router), QStringLiteral("-AAA"));
    // ... but only where the router asked for it: not to its open services on the same port,
    // nor to a document outside the challenged folder, nor to another port.
    QCOMPARE(
        outcome(await(client.soap(QStringLiteral("/igdupnp/control/open"), service, QStringLiteral("Echo")))),
        QStringLiteral("ok"));
    m_router.setDocument(QStringLiteral("/description.xml"), "<a/>");
    QCOMPARE(outcome(await(client.fetch(client.baseURL() + QStringLiteral("/description.xml")))),
             QStringLiteral("ok"));
    m_router.setDocument(QStringLiteral("/elsewhere.xml"), "<a/>", FakeRouter::Port::Web);
    QCOMPARE(outcome(await(client.fetch(client.webURL() + QStringLiteral("/elsewhere.xml")))),
             QStringLiteral("ok"));
    QCOMPARE(authorizations(m_router), QStringLiteral("-AAA---"));
    // Another service below the challenged folder gets it at once.
    m_router.onSoap(QStringLiteral("/upnp/control/other"), QStringLiteral("GetInfo"),
                    FakeRouter::SoapAnswer{});
    QCOMPARE(outcome(await(
                 client.soap(QStringLiteral("/upnp/control/other"), service, QStringLiteral("GetInfo")))),
             QStringLiteral("ok"));
    QCOMPARE(authorizations(m_router), QStringLiteral("-AAA---A"));
    m_router.clearRequests();
    // A new client starts without the credential, so its first request goes out bare again.
    TR064Client fresh(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    QCOMPARE(
        outcome(await(fresh.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo")))),
        QStringLiteral("ok"));
    QCOMPARE(authorizations(m_router), QStringLiteral("-A"));
}

void TestTR064Client::otherChallengesGetNoPassword_data()
{
    QTest::addColumn<QByteArray>("challenge");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("attempts");
    // "-" means the client stopped after the bare request and never sent a password.
    QTest::newRow("Basic") << QByteArray("Basic realm=\"FRITZ!Box\"") << "authFailed"
                           << "-";
    QTest::newRow("unknown scheme") << QByteArray("Negotiate") << "authFailed"
                                    << "-";
    QTest::newRow("unknown Digest algorithm")
        << QByteArray("Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512-256") << "authFailed"
        << "-";
    // A line break would carry a header of the router's choosing into the answer.
    QTest::newRow("carriage return in a quoted value")
        << QByteArray("Digest realm=\"a\rX-Injected: 1\", nonce=\"n\"") << "authFailed"
        << "-";
    // A 0x01 byte inside an unquoted token.
    QTest::newRow("control character in a token")
        << QByteArray("Digest realm=\"r\", nonce=n\x01x") << "authFailed"
        << "-";
    // Only the Digest challenge of several is answered.
    QTest::newRow("Basic before Digest")
        << QByteArray("Basic realm=\"x\", Digest realm=\"F!Box SOAP-Auth\", nonce=\"N1\", qop=\"auth\"")
        << "ok"
        << "-A";
}

void TestTR064Client::otherChallengesGetNoPassword()
{
    QFETCH(QByteArray, challenge);
    QFETCH(QString, expected);
    QFETCH(QString, attempts);
    // The handler sends the row's challenge unless the request carries a Digest answer that
    // verifies for admin with secret; only then does it answer 200.
    m_router.onGet(QStringLiteral("/challenge"), [challenge](const FakeRouter::Request& request) {
        const auto fields = FakeDigest::fields(request.header("authorization"));
        if (!fields.isEmpty() &&
            FakeDigest::verify(fields, "GET", QStringLiteral("admin"), QStringLiteral("secret")))
            return answer(200, "<a>1</a>");
        FakeRouter::Response refused = answer(401, "no");
        refused.headers.append({"WWW-Authenticate", challenge});
        return refused;
    });
    // Only the handler decides whether a request to this path is accepted.
    m_router.setAuthRequired(QStringLiteral("/challenge"), false);
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    QCOMPARE(outcome(await(client.fetch(client.baseURL() + QStringLiteral("/challenge")))), expected);
    QCOMPARE(authorizations(m_router), attempts);
}

void TestTR064Client::concurrentCalls()
{
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    std::vector<QCoro::Task<TR064Result<XMLLeaves::Map>>> calls;
    // Twenty calls are started before any is awaited; each answer must echo its own NewIn, so
    // answers to overlapping requests are not mixed up.
    for (int i = 0; i < 20; ++i)
        calls.push_back(client.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo"),
                                    {{QStringLiteral("NewIn"), QString::number(i)}}));
    for (int i = 0; i < 20; ++i) {
        const auto result = await(std::move(calls[i]));
        QCOMPARE(outcome(result), QStringLiteral("ok"));
        QCOMPARE(result->value(QStringLiteral("NewEcho")), QString::number(i));
    }
}

namespace {
// Threads seen by threadsOf at three points of one coroutine.
struct Threads
{
    QThread* reader = nullptr;
    QThread* afterSoap = nullptr;
    QThread* afterFetch = nullptr;
};

// Records the thread after the SOAP call resumes, the thread where fetch's reader callback ran,
// and the thread after fetch resumes; a failed call leaves nullptr, which the caller's checks
// catch.
QCoro::Task<Threads> threadsOf(TR064Client& client)
{
    Threads seen;
    const auto info =
        co_await client.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo"));
    seen.afterSoap = info ? QThread::currentThread() : nullptr;
    const auto reader =
        co_await client.fetch(client.baseURL() + QStringLiteral("/list.xml"),
                              [](const QByteArray&, std::stop_token) { return QThread::currentThread(); });
    seen.reader = reader.value_or(nullptr);
    seen.afterFetch = QThread::currentThread();
    co_return seen;
}
} // namespace

// The requests and the reading of their answers run elsewhere; the caller goes on where it was.
void TestTR064Client::actionsInTurnEndAtTheFirstFailure()
{
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    const TR064Service test{QStringLiteral("/upnp/control/test"), service};
    const TR064Service open{QStringLiteral("/igdupnp/control/open"), service};
    const TR064Service missing{QStringLiteral("/upnp/control/missing"), service};
    // Four actions run in order; the third targets a path with no handler and fails, so only three
    // answers come back and the last Echo is never sent.
    const auto answers = await(client.soapInTurn(
        {{test, QStringLiteral("GetInfo"), {{QStringLiteral("NewIn"), QStringLiteral("x")}}},
         {open, QStringLiteral("Echo")},
         {missing, QStringLiteral("GetInfo")},
         {open, QStringLiteral("Echo")}}));
    QCOMPARE(answers.size(), 3);
    QVERIFY(answers[0] && answers[1]);
    QCOMPARE(answers[0]->value(QStringLiteral("NewEcho")), QStringLiteral("x"));
    QCOMPARE(answers[1]->value(QStringLiteral("NewOut")), QStringLiteral("1"));
    QVERIFY(!answers[2]);
    // In order, a request the Digest challenge made the client repeat counted once.
    QStringList paths;
    // Consecutive requests to one path are merged, because the Digest retry sends
    // /upnp/control/test twice.
    for (const FakeRouter::Request& request : m_router.requests())
        if (paths.isEmpty() || paths.last() != request.path)
            paths << request.path;
    QCOMPARE(paths,
             QStringList({QStringLiteral("/upnp/control/test"), QStringLiteral("/igdupnp/control/open"),
                          QStringLiteral("/upnp/control/missing")}));
}

void TestTR064Client::workStaysOffTheCallersThread()
{
    m_router.setDocument(QStringLiteral("/list.xml"), "<List><Item><A>1</A></Item></List>");
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    const Threads seen = await(threadsOf(client));
    // Both continuations resume on the test's thread, while the reader ran on a thread that is
    // neither the test's nor the router's.
    QCOMPARE(seen.afterSoap, QThread::currentThread());
    QCOMPARE(seen.afterFetch, QThread::currentThread());
    QVERIFY(seen.reader);
    QVERIFY(seen.reader != QThread::currentThread());
    QVERIFY(seen.reader != m_router.thread());
}

void TestTR064Client::urlThatDoesNotFormSendsNothing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("controlURL");
    QTest::addColumn<QString>("download");
    // Each row breaks the control URL, the host or the download: a blank, a relative name, an
    // empty string, or the file and data schemes; "/%zz" is an invalid percent escape.
    QTest::newRow("blank in the path") << "127.0.0.1"
                                       << "/upnp/control/te st"
                                       << "http://127.0.0.1/a b";
    QTest::newRow("blank in the host") << "127.0.0 .1"
                                       << "/upnp/control/test"
                                       << "http://127.0.0 .1/";
    QTest::newRow("not absolute") << "127.0.0.1"
                                  << "/upnp/control/<x>"
                                  << "tr64desc.xml";
    QTest::newRow("empty") << "127.0.0.1"
                           << "/%zz"
                           << "";
    QTest::newRow("local file") << "127.0.0.1"
                                << "/%zz"
                                << "file:///etc/hostname";
    QTest::newRow("data") << "127.0.0.1"
                          << "/%zz"
                          << "data:,x";
}

void TestTR064Client::urlThatDoesNotFormSendsNothing()
{
    QFETCH(QString, host);
    QFETCH(QString, controlURL);
    QFETCH(QString, download);
    TR064Client client(host, QStringLiteral("admin"), QStringLiteral("secret"));
    // Both soap and fetch fail as badResponse before anything reaches the router, as the empty
    // request log confirms.
    QCOMPARE(outcome(await(client.soap(controlURL, service, QStringLiteral("GetInfo")))),
             QStringLiteral("badResponse"));
    QCOMPARE(outcome(await(client.fetch(download))), QStringLiteral("badResponse"));
    QCOMPARE(TR064Error::badResponse().message(), QStringLiteral("Ungültige Antwort der FRITZ!Box"));
    QCOMPARE(m_router.requests().size(), 0);
}

void TestTR064Client::transportFailures_data()
{
    const QString timeout = QStringLiteral("Zeitüberschreitung: FRITZ!Box antwortet nicht");
    const QString closed = QStringLiteral("FRITZ!Box hat die Verbindung getrennt");
    QTest::addColumn<FakeRouter::Fault>("fault");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    // A 200 ms delay stays within the transfer timeout, and a body without Content-Length that
    // ends when the connection closes still counts as complete; silence, reset and an early close
    // fail as network errors.
    QTest::newRow("delay within the limit") << FakeRouter::Fault::None << 200 << "ok" << QString();
    QTest::newRow("silence") << FakeRouter::Fault::Silence << 0 << "network(TimeoutError" << timeout;
    QTest::newRow("reset") << FakeRouter::Fault::Reset << 0 << "network(RemoteHostClosedError" << closed;
    QTest::newRow("truncated body") << FakeRouter::Fault::Truncate << 0 << "network(RemoteHostClosedError"
                                    << closed;
    QTest::newRow("body ended by closing") << FakeRouter::Fault::Unsized << 0 << "ok" << QString();
    // Every gap is short, yet the whole answer would take minutes.
    QTest::newRow("trickle past the deadline")
        << FakeRouter::Fault::Trickle << 50 << "network(TimeoutError" << timeout;
}

void TestTR064Client::transportFailures()
{
    QFETCH(FakeRouter::Fault, fault);
    QFETCH(int, delayMs);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    // Each row serves a 4000-byte document under a path built from the character code of the tag's
    // first letter.
    const QString path = QStringLiteral("/fault/") + QString::number(QTest::currentDataTag()[0]);
    m_router.setDocument(path, QByteArray(4000, 'x'));
    m_router.setFault(path, fault, delayMs);
    // The overall deadline drops to 2000 ms while the transfer timeout is 1000 ms, so a trickle
    // with 50 ms gaps never trips the transfer timeout but does pass the deadline.
    TR064Client::setDeadlineForTesting(std::chrono::milliseconds(2000));
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    QNetworkRequest request(QUrl(client.baseURL() + path));
    request.setTransferTimeout(1000);
    const auto result = await(client.load(request));
    // Restored to 60 s before any check, so a failing check cannot leave the short deadline for
    // later tests.
    TR064Client::setDeadlineForTesting(std::chrono::seconds(60));
    // Only the prefix is compared; the rest of the outcome comes from Qt's network error text.
    QVERIFY2(outcome(result).startsWith(expected), qPrintable(outcome(result)));
    QCOMPARE(result ? QString() : result.error().message(), message);
}

void TestTR064Client::silentRouterTimesOut()
{
    // No transfer timeout is set here, so the client's own limit must end the call, after no less
    // than 7.5 s.
    m_router.setFault(QStringLiteral("/igdupnp/control/open"), FakeRouter::Fault::Silence);
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    QElapsedTimer timer;
    timer.start();
    const auto result =
        await(client.soap(QStringLiteral("/igdupnp/control/open"), service, QStringLiteral("Echo")));
    m_router.setFault(QStringLiteral("/igdupnp/control/open"), FakeRouter::Fault::None);
    QCOMPARE(outcome(result), QStringLiteral("network(TimeoutError: Operation timed out)"));
    QVERIFY(timer.elapsed() >= 7500);
}

void TestTR064Client::connectionRefused()
{
    // Listening and then closing yields a loopback port known to be free, so connecting to it is
    // refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    RouterPorts ports = m_ports;
    ports.tr064 = closed.serverPort();
    closed.close();
    RouterPorts::override(ports);
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    const auto result =
        await(client.soap(QStringLiteral("/upnp/control/test"), service, QStringLiteral("GetInfo")));
    QCOMPARE(outcome(result), QStringLiteral("network(ConnectionRefusedError: Connection refused)"));
    QCOMPARE(result.error().message(), QStringLiteral("FRITZ!Box lehnt die Verbindung ab"));
}

void TestTR064Client::oversizedBodyFails()
{
    // One byte over maxBodySize; with either framing the fetch must fail as tooLarge with a
    // message naming 64 MiB.
    m_router.setDocument(QStringLiteral("/huge.xml"), QByteArray(TR064Client::maxBodySize + 1, 'x'));
    TR064Client client(QStringLiteral("127.0.0.1"), {}, {});
    // Once with the size announced in Content-Length, once found out while receiving.
    for (const FakeRouter::Fault framing : {FakeRouter::Fault::None, FakeRouter::Fault::Unsized}) {
        m_router.setFault(QStringLiteral("/huge.xml"), framing);
        const auto result = await(client.fetch(client.baseURL() + QStringLiteral("/huge.xml")));
        QCOMPARE(outcome(result), QStringLiteral("tooLarge"));
        QVERIFY(result.error().message().contains(QStringLiteral("64 MiB")));
    }
}

void TestTR064Client::destroyedClientEndsRequests()
{
    // The silent router keeps the request open; QTRY_COMPARE waits until it has arrived before the
    // client is deleted.
    m_router.setFault(QStringLiteral("/slow.xml"), FakeRouter::Fault::Silence);
    auto* client = new TR064Client(QStringLiteral("127.0.0.1"), {}, {});
    auto task = client->fetch(client->baseURL() + QStringLiteral("/slow.xml"));
    QTRY_COMPARE(m_router.requests().size(), 1);
    delete client;
    // The task outlives its client and must still finish, reporting authFailed rather than
    // hanging.
    QCOMPARE(outcome(await(std::move(task))), QStringLiteral("authFailed"));
}

// After "Beenden" the reading of a list learns that it may give up, and what it read is not
// handed on as the list.
void TestTR064Client::quittingStopsReading()
{
    m_router.setDocument(QStringLiteral("/list.xml"), "<List><Item><A>1</A></Item></List>");
    TR064Client client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("secret"));
    // The application quits before the fetch starts. The reader still runs, but with a stop
    // already requested, and although it returns 1 the fetch reports authFailed.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    std::optional<bool> stopped;
    const auto read = await(client.fetch(client.baseURL() + QStringLiteral("/list.xml"),
                                         [&stopped](const QByteArray&, std::stop_token stop) {
                                             stopped = stop.stop_requested();
                                             return 1;
                                         }));
    QCOMPARE(outcome(read), QStringLiteral("authFailed"));
    QVERIFY(stopped.value_or(false));
}

QTEST_GUILESS_MAIN(TestTR064Client)
#include "TestTR064Client.moc"
