#include "ui/tabs/HostListModel.h"

void HostListModel::setHosts(const QList<NetHost>& hosts, const QSet<QString>& watched)
{
    QList<HostItem> items;
    items.reserve(hosts.size());
    for (const NetHost& host : hosts)
        items.append({host, watched.contains(host.mac)});
    replace(items);
}
