/*
 * Holds the network hosts as list rows, each paired with its watched flag, and reports that flag
 * as a check state so views can show a checkbox.
 */
#include "ui/tabs/HostListModel.h"

#include "ui/tabs/HostRow.h"

void HostListModel::setHosts(const QList<NetHost>& hosts, const QSet<QString>& watched)
{
    QList<HostItem> items;
    items.reserve(hosts.size());
    for (const NetHost& host : hosts)
        items.append({host, watched.contains(host.mac)});
    replace(items);
}

QVariant HostListModel::data(const QModelIndex& index, int role) const
{
    // Only a valid index answers the check role; every other request goes to the base model.
    if (role == Qt::CheckStateRole && checkIndex(index, CheckIndexOption::IndexIsValid))
        return at(index.row()).watched ? Qt::Checked : Qt::Unchecked;
    return KeyedListModel::data(index, role);
}

Qt::ItemFlags HostListModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = KeyedListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsUserCheckable : flags;
}

QString HostListModel::text(const HostItem& item) const
{
    return HostRow::sentence(item);
}
