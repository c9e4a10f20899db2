/*
 * Decides the fake router's answer to each request under one lock. It logs the request, looks up
 * any fault and delay set for the path, and checks Digest authorization against nonces it has
 * handed out. It then dispatches to a SOAP action handler or to a plain handler keyed by port,
 * method and path. Handlers run after the lock is released, and per-path text rewrites are applied
 * to whatever body comes back.
 */
#include "fakerouter/FakeRouterRoutes.h"

#include "fakerouter/FakeDigest.h"

#include <QXmlStreamReader>

namespace {
// The argument elements of the action element inside the SOAP body.
FakeRouter::Arguments soapArguments(const QByteArray& body)
{
    FakeRouter::Arguments arguments;
    QXmlStreamReader reader(body);
    reader.setNamespaceProcessing(false);
    // Depth counts open elements: 1 is Envelope, 2 is Body, 3 is the action and 4 is an argument.
    // A repeated argument name overwrites the earlier value.
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Envelope, Body, action, argument
            if (++depth == 4) {
                const QString name = reader.qualifiedName().toString();
                arguments.insert(name, reader.readElementText(QXmlStreamReader::IncludeChildElements));
                // readElementText already consumed the argument's end tag, so no EndElement token
                // will undo the increment; this does it instead.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return arguments;
}

FakeRouter::Response unauthorised(const QByteArray& nonce)
{
    FakeRouter::Response response{401, "<HTML><HEAD><TITLE>401 Unauthorized</TITLE></HEAD></HTML>",
                                  "text/html"};
    response.headers.append({"WWW-Authenticate", FakeDigest::challenge(nonce)});
    return response;
}
} // namespace

// Port, method and path are joined by spaces, e.g. "<port number> GET /x"; handlers registered
// under any other spelling never match.
QString FakeRouter::Routes::key(Port port, const QByteArray& method, const QString& path)
{
    return QString::number(int(port)) + u' ' + QString::fromLatin1(method) + u' ' + path;
}

FakeRouter::Routes::Decision FakeRouter::Routes::answer(const Request& request)
{
    QMutexLocker locker(&lock);
    recorded.append(request);
    Decision decision;
    // Faults are keyed by path alone, so they apply on both ports and to any method, and they
    // still travel with a 401 answer.
    std::tie(decision.fault, decision.delayMs) = faults.value(request.path, {Fault::None, 0});
    if (needsAuth(request) && !authorised(request)) {
        const QByteArray nonce = FakeDigest::newNonce();
        // Nonces are only ever added, so every issued nonce stays acceptable.
        nonces.insert(nonce);
        decision.response = unauthorised(nonce);
        return decision;
    }
    // Copied while locked, because the rewrites are applied after unlocking.
    const Replacements rewrite = rewrites.value(request.path);
    // Handlers may call back into the router, so they run without the lock.
    if (request.port == Port::TR064 && request.method == "POST" && soapURLs.contains(request.path)) {
        // Quotes are dropped and everything after the first '#' is kept, e.g. "\"urn:x#GetInfo\""
        // gives "GetInfo".
        const QString action = QString::fromUtf8(request.header("soapaction")).remove(u'"').section(u'#', 1);
        const SoapHandler handler = soap.value(request.path + u'#' + action);
        locker.unlock();
        decision.response = soapResponse(request, handler);
    } else {
        const Handler handler = handlers.value(key(request.port, request.method, request.path));
        locker.unlock();
        if (handler)
            decision.response = handler(request);
        else
            decision.response = {404, "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD></HTML>", "text/html"};
    }
    // Every body is rewritten, including 404s and SOAP faults; pairs apply in turn, so a later
    // pair sees earlier replacements.
    for (const auto& [from, to] : rewrite)
        decision.response.body.replace(from, to);
    return decision;
}

bool FakeRouter::Routes::needsAuth(const Request& request) const
{
    // An explicit entry overrides the default in either direction.
    const auto explicitly = authRequired.constFind(request.path);
    if (explicitly != authRequired.constEnd())
        return *explicitly;
    return request.port == Port::TR064 && soapURLs.contains(request.path) &&
           !request.path.startsWith(QLatin1String("/igdupnp/"));
}

bool FakeRouter::Routes::authorised(const Request& request) const
{
    const auto fields = FakeDigest::fields(request.header("authorization"));
    // The digest's uri must equal the request target, e.g. path /a with query b=1 needs uri
    // "/a?b=1".
    QByteArray target = request.path.toUtf8();
    if (!request.query.isEmpty())
        target += '?' + request.query.toUtf8();
    // Reads nonces, user and password, so it relies on answer() holding the lock.
    return !fields.isEmpty() && nonces.contains(fields.value("nonce")) && fields.value("uri") == target &&
           FakeDigest::verify(fields, request.method, user, password);
}

FakeRouter::Response FakeRouter::Routes::soapResponse(const Request& request, const SoapHandler& handler)
{
    if (!handler)
        return Response(500, faultBody(QStringLiteral("401"))); // UPnP "Invalid Action"
    // The part before '#' is the service type and the part after it is the action; soapBody takes
    // them in the order action, service.
    const QString soapAction = QString::fromUtf8(request.header("soapaction")).remove(u'"');
    const SoapAnswer answer = handler(soapArguments(request.body));
    if (!answer.faultCode.isEmpty())
        return Response(500, faultBody(answer.faultCode));
    return Response(200,
                    soapBody(soapAction.section(u'#', 1), soapAction.section(u'#', 0, 0), answer.leaves));
}
