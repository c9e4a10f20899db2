#pragma once

#include "model/Records.h"

#include <QSortFilterProxyModel>

class HostListModel;

// Which devices the network tab lists: with "Nur aktive" only active or watched ones, and of
// those the ones whose name, address or MAC contain the search text.
class HostFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit HostFilter(HostListModel* hosts, QObject* parent = nullptr);

    // The search as typed: not trimmed, so a blank searches for a blank.
    void setSearch(const QString& search);
    void setOnlyActive(bool onlyActive);

    // Name and MAC ignore case by the user's locale's rules; the address is matched as typed.
    static bool matches(const NetHost& host, const QString& search);
    static bool listed(const NetHost& host, bool watched, const QString& search, bool onlyActive);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    HostListModel* m_hosts;
    QString m_search;
    bool m_onlyActive = true;
};
