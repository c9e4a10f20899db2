/*
 * Polls the router's host list, parses it on a worker thread and passes it with the known and
 * watched MACs to HostRules. HostRules returns the notices to send and the updated known set,
 * which is persisted. Watching a host flips its MAC in a persisted set. Waking a host sends a
 * Wake-on-LAN request through the router and flashes a confirmation when the call succeeds.
 */
#include "model/FritzModel.h"
#include "model/HostRules.h"
#include "model/ListSource.h"
#include "model/ModelActions.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Settings key under which the MACs already seen persist between polls.
const auto knownKey = u"knownMACs"_s;

ListSource hostList()
{
    return {TR064Services::hosts,
            u"X_AVM-DE_GetHostListPath"_s,
            {},
            u"NewX_AVM-DE_HostListPath"_s,
            u"Item"_s,
            true};
}

// Sorting a few thousand hosts takes longer than a frame lasts.
QFuture<QList<NetHost>> readHosts(QList<XMLRecords::Record> items)
{
    return QtConcurrent::run([items] { return HostRules::read(items); });
}

} // namespace

QCoro::Task<> FritzModel::pollHosts()
{
    const auto alive = epoch();
    const auto items = co_await fetchList(hostList());
    // Both the fetch and its inner result must be present, or the poll ends without touching the
    // hosts.
    if (!items || !*items)
        co_return;

    const QFuture<QList<NetHost>> reading = readHosts(**items);
    const auto fresh = co_await reading;
    // The result is dropped if the captured epoch no longer holds after parsing.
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
    // remove returns false for an unwatched MAC, which is then added, so each call flips the watch
    // state.
    if (!watched.remove(host.mac))
        watched.insert(host.mac);
    setSetting(u"watchedMACs"_s, QStringList(watched.cbegin(), watched.cend()));
    setWatched(std::move(watched));
}

void FritzModel::wake(const NetHost& host)
{
    const auto woken = u"Weckruf an "_s + host.name + u" gesendet"_s;
    // The model is held by QPointer because the action may complete after the model is gone.
    perform(u"Wake-on-LAN"_s, [model = QPointer(this), router = client(), mac = host.mac, woken] {
        return ModelActions::call(model, router, TR064Services::hosts, u"X_AVM-DE_WakeOnLANByMACAddress"_s,
                                  {{u"NewMACAddress"_s, mac}},
                                  [woken](FritzModel& m, const XMLLeaves::Map&) { m.flash(woken); });
    });
}
