/*
 * Turns the router's host-list records into hosts, orders them, and compares two reads to produce
 * notices. read maps every record through hostFrom and then sorts. sort builds each host's key
 * once, stable-sorts the keys, and moves the hosts into that order. review first records MACs it
 * has not seen yet and announces them as new devices. It then compares the active flag of watched
 * hosts with the previous list to announce arrivals and departures.
 */
#include "model/HostRules.h"

#include "model/NoticeText.h"
#include "model/RouterText.h"
#include "router/XMLRecords.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

NetHost hostFrom(const XMLRecords::Record& item)
{
    // A missing field reads as an empty string, so a missing Active or Guest flag counts as false.
    const auto text = [&](const QString& key) { return XMLRecords::first(item, key).value_or(QString()); };
    const auto name = text(u"HostName"_s);
    return NetHost{
        .mac = text(u"MACAddress"_s),
        .ip = text(u"IPAddress"_s),
        .name = name.isEmpty() ? u"?"_s : name,
        .active = text(u"Active"_s) == "1"_L1,
        .iface = text(u"InterfaceType"_s),
        .guest = text(u"X_AVM-DE_Guest"_s) == "1"_L1,
    };
}

// Lower-cased, canonically composed, as code points: plain UTF-16 order would put
// characters beyond the basic plane before U+E000..U+FFFF.
QList<uint> nameKey(const QString& name)
{
    return name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

QList<NetHost> HostRules::read(const QList<XMLRecords::Record>& items)
{
    QList<NetHost> hosts;
    for (const auto& item : items)
        hosts.append(hostFrom(item));
    sort(hosts);
    return hosts;
}

void HostRules::sort(QList<NetHost>& hosts)
{
    // Keys are computed once per host instead of in every comparison; index leads back to the host
    // in the input list.
    struct Keyed
    {
        bool active;
        QList<uint> name;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(hosts.size());
    for (qsizetype i = 0; i < hosts.size(); ++i)
        keyed.append({hosts[i].active, nameKey(hosts[i].name), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // True before false, so active hosts come first.
        if (a.active != b.active)
            return a.active;
        // Lexicographic compare of the code-point lists; equal keys keep the input order because
        // the sort is stable.
        return a.name < b.name;
    });
    QList<NetHost> sorted;
    sorted.reserve(hosts.size());
    for (const auto& k : keyed)
        sorted.append(std::move(hosts[k.index]));
    hosts = std::move(sorted);
}

HostRules::Review HostRules::review(const QList<NetHost>& hosts, QSet<QString> known, bool announceNew,
                                    const QList<NetHost>& previous, const QSet<QString>& watched)
{
    Review result;
    // Taken before any insertion: an empty set means this is the first read, and nothing read then
    // is announced.
    const bool firstRead = known.isEmpty();
    for (const auto& host : hosts) {
        // Hosts without a MAC are never recorded, and a MAC that appears twice in one list is
        // handled only once.
        if (host.mac.isEmpty() || known.contains(host.mac))
            continue;
        known.insert(host.mac);
        if (firstRead || !announceNew)
            continue;
        auto body = NoticeText::joined(
            {RouterText::inNotice(host.name), RouterText::inNotice(host.ip.isEmpty() ? host.mac : host.ip)},
            u" · ");
        if (host.guest)
            body += u" (Gastnetz)"_s;
        result.notices.append({u"newdev-"_s + host.mac, u"Neues Gerät im Heimnetz"_s, body});
    }
    result.known = std::move(known);

    // The known set is already updated when this returns early.
    if (hosts.isEmpty() || previous.isEmpty())
        return result;
    QHash<QString, bool> wasActive;
    // If a MAC occurs more than once in the previous list, its first entry decides.
    for (const auto& host : previous) {
        if (!wasActive.contains(host.mac))
            wasActive.insert(host.mac, host.active);
    }
    for (const auto& host : hosts) {
        const auto before = wasActive.constFind(host.mac);
        // Only watched hosts that were in the previous list and whose active flag changed get a
        // notice.
        if (!watched.contains(host.mac) || before == wasActive.cend() || *before == host.active)
            continue;
        const auto name = RouterText::inNotice(host.name);
        const auto title =
            host.active ? u"🏠 "_s + name + u" ist im Netz"_s : u"👋 "_s + name + u" hat das Netz verlassen"_s;
        result.notices.append({u"presence-"_s + host.mac, title, RouterText::inNotice(host.ip)});
    }
    return result;
}
