#pragma once

// A fake FRITZ!Box for tests: real HTTP/1.1 servers on loopback, run on a thread of their own.
//
// Ports: "tr064" (TR-064 SOAP, device description, list documents) and "web" (the login page,
// the home-automation interface, downloads). Both listen on 127.0.0.1, on ephemeral ports unless
// given; `ports()` returns them and `useForClients()` points every TR064Client at them.
//
// Extending it: a feature lives in a file of its own and only registers routes, for example
//     router.onSoap("/upnp/control/wlanconfig1", "GetInfo", [](const FakeRouter::Arguments& in) {
//         return FakeRouter::SoapAnswer{{{"NewEnable", "1"}, {"NewSSID", in.value("x")}}};
//     });
//     router.onGet("/login_sid.lua", handler, FakeRouter::Port::Web);
//     router.setDocument("/hosts.xml", bytes);
// Handlers run on the router's thread, one request at a time: guard any state they share with the
// test. SOAP routes on a control URL need Digest authentication unless the URL starts with
// "/igdupnp/" (as on the router); `setAuthRequired` changes that for any path. `setFault` makes a
// path misbehave (delay, silence, reset, truncated body, a slow trickle). Every request is recorded,
// including the unauthenticated first attempt of a Digest exchange. Own sockets (for example the call
// monitor's stream) can be moved to `thread()`; `setCallMonitorPort` makes `ports()` report their port.

#include "router/RouterPorts.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;
class FakeRouterServer;

class FakeRouter : public QObject
{
    Q_OBJECT
public:
    enum class Port { TR064, Web };
    enum class Fault {
        None,
        Silence,  // read the request, never answer
        Reset,    // drop the connection with a TCP reset instead of answering
        Truncate, // announce the whole body, send half of it, close
        Unsized,  // no Content-Length: the body ends when the connection closes
        Trickle,  // send the whole answer one byte per delayMs, then close
    };
    using Arguments = QMap<QString, QString>;

    struct Request
    {
        Port port = Port::TR064;
        QByteArray method;
        QString path;
        QString query;                        // without "?", still percent-encoded
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Response
    {
        Response(int status = 200, QByteArray body = {},
                 QByteArray contentType = "text/xml; charset=\"utf-8\"")
            : status(status), body(std::move(body)), contentType(std::move(contentType))
        {}
        int status;
        QByteArray body;
        QByteArray contentType;
        QList<std::pair<QByteArray, QByteArray>> headers; // extra header fields
    };

    // The answer of one SOAP action: output leaves in order, or a UPnP fault (status 500).
    struct SoapAnswer
    {
        SoapAnswer(QList<std::pair<QString, QString>> leaves = {}) : leaves(std::move(leaves)) {}
        static SoapAnswer fault(QString code)
        {
            SoapAnswer answer;
            answer.faultCode = std::move(code);
            return answer;
        }
        QList<std::pair<QString, QString>> leaves;
        QString faultCode;
    };

    using Handler = std::function<Response(const Request&)>;
    using SoapHandler = std::function<SoapAnswer(const Arguments&)>;

    explicit FakeRouter(QObject* parent = nullptr);
    ~FakeRouter() override;

    // Starts listening; 0 picks free ports. False when a port cannot be bound.
    bool start(quint16 tr064Port = 0, quint16 webPort = 0);
    RouterPorts ports() const;
    void useForClients() const;
    void setCallMonitorPort(quint16 port);
    QThread* thread() const { return m_thread; }

    // Digest credentials the router accepts ("admin" / "secret" unless set).
    void setCredentials(const QString& user, const QString& password);

    void onSoap(const QString& controlURL, const QString& action, SoapHandler handler);
    void onSoap(const QString& controlURL, const QString& action, const SoapAnswer& answer);
    void onGet(const QString& path, Handler handler, Port port = Port::TR064);
    void onPost(const QString& path, Handler handler, Port port = Port::TR064);
    void setDocument(const QString& path, const QByteArray& body, Port port = Port::TR064,
                     const QByteArray& contentType = "text/xml; charset=\"utf-8\"");
    void setAuthRequired(const QString& path, bool required);
    // Applies to every request on the path, on either port; delayMs holds back the answer.
    void setFault(const QString& path, Fault fault, int delayMs = 0);
    // Answers on the path, on either port, carry each replacement's second bytes wherever their
    // body holds its first: for what no encoder writes (bytes that are not UTF-8, raw control
    // characters, character references to them). Empty `replacements` end it.
    using Replacements = QList<std::pair<QByteArray, QByteArray>>;
    void setRewrites(const QString& path, const Replacements& replacements);

    QList<Request> requests() const;
    void clearRequests();

    // The SOAP fault body the router sends with status 500.
    static QByteArray faultBody(const QString& code);
    static QByteArray soapBody(const QString& action, const QString& serviceType,
                               const QList<std::pair<QString, QString>>& leaves);

    struct Routes; // the state behind the answers, shared with the router's thread

private:
    QThread* m_thread;
    FakeRouterServer* m_server;
    std::shared_ptr<Routes> m_routes;
    RouterPorts m_ports{0, 0, 0};
};
