#pragma once

#include "fakerouter/FakeRouter.h"

#include <QHash>
#include <QSet>

// What the fake router answers: the route tables, the credentials and the request log. Shared
// between the test's thread (which changes it) and the router's thread (which answers from it).
struct FakeRouter::Routes
{
    struct Decision
    {
        Response response;
        Fault fault = Fault::None;
        int delayMs = 0;
    };

    // Records the request and decides its answer; runs on the router's thread.
    Decision answer(const Request& request);

    mutable QMutex lock;
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("secret");
    QHash<QString, SoapHandler> soap; // control URL + "#" + action
    QSet<QString> soapURLs;
    QHash<QString, Handler> handlers; // port + method + path
    QHash<QString, bool> authRequired;
    QHash<QString, std::pair<Fault, int>> faults;
    QHash<QString, Replacements> rewrites;
    QSet<QByteArray> nonces;
    QList<Request> recorded;

    static QString key(Port port, const QByteArray& method, const QString& path);

private:
    bool needsAuth(const Request& request) const;
    bool authorised(const Request& request) const;
    static Response soapResponse(const Request& request, const SoapHandler& handler);
};
