#pragma once

#include "model/Records.h"
#include "ui/widgets/KeyedListModel.h"

#include <QSet>

// One device of the home network as a list row: the host and whether it is watched.
struct HostItem
{
    NetHost host;
    bool watched = false;

    bool operator==(const HostItem&) const = default;
};

// The model's hosts in its order, keyed by the hosts' ids.
class HostListModel : public KeyedListModel<HostItem>
{
    Q_OBJECT
public:
    using KeyedListModel::KeyedListModel;

    void setHosts(const QList<NetHost>& hosts, const QSet<QString>& watched);
    // A row is checked while the device is watched (the star).
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QString key(const HostItem& item) const override { return item.host.id(); }
    QString text(const HostItem& item) const override;
};
