#include "model/FritzModel.h"
#include "model/HostRules.h"
#include "model/ModelActions.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

const auto hostsURL = u"/upnp/control/hosts"_s;
const auto hostsService = u"urn:dslforum-org:service:Hosts:1"_s;
const auto knownKey = u"knownMACs"_s;

// A list of a few thousand hosts takes longer to read than a frame lasts.
QFuture<QList<NetHost>> readHosts(QByteArray document)
{
    return QtConcurrent::run([document] { return HostRules::read(document); });
}

} // namespace

QCoro::Task<> FritzModel::pollHosts()
{
    const auto router = client();
    if (!router)
        co_return;
    const auto alive = epoch();
    const auto answer = co_await router->soap(hostsURL, hostsService, u"X_AVM-DE_GetHostListPath"_s);
    if (!alive || !answer)
        co_return;
    const auto path = answer->constFind(u"NewX_AVM-DE_HostListPath"_s);
    if (path == answer->cend())
        co_return;
    const auto document = co_await router->fetch(router->baseURL() + *path);
    if (!alive || !document)
        co_return;

    const QFuture<QList<NetHost>> reading = readHosts(*document);
    const auto fresh = co_await reading;
    if (!alive)
        co_return;

    const auto stored = setting(knownKey).toStringList();
    const QSet<QString> known(stored.cbegin(), stored.cend());
    auto review = HostRules::review(fresh, known, notifyNewDevices(), m_hosts, m_watched);
    // Only new MACs change the stored set; rewriting it unchanged would only cost time.
    if (review.known.size() != known.size())
        setSetting(knownKey, QStringList(review.known.cbegin(), review.known.cend()));
    for (const auto& notice : std::as_const(review.notices))
        notify(notice.title, notice.body, notice.id);
    setHosts(fresh);
}

void FritzModel::toggleWatch(const NetHost& host)
{
    auto watched = m_watched;
    if (!watched.remove(host.mac))
        watched.insert(host.mac);
    setSetting(u"watchedMACs"_s, QStringList(watched.cbegin(), watched.cend()));
    setWatched(std::move(watched));
}

void FritzModel::wake(const NetHost& host)
{
    const auto woken = u"Weckruf an "_s + host.name + u" gesendet"_s;
    perform(u"Wake-on-LAN"_s, [model = QPointer(this), router = client(), mac = host.mac, woken] {
        return ModelActions::call(model, router, hostsURL, hostsService, u"X_AVM-DE_WakeOnLANByMACAddress"_s,
                                  {{u"NewMACAddress"_s, mac}},
                                  [woken](FritzModel& m, const XMLLeaves::Map&) { m.flash(woken); });
    });
}
