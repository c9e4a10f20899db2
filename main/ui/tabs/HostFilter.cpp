/*
 * Filters the host list for the network tab by an active-only switch and a search text. Each
 * setter stores its value and re-runs the filter only when the value changed. filterAcceptsRow
 * hands the source row's host and watched flag to the static listed test, which takes all its
 * inputs as arguments.
 */
#include "ui/tabs/HostFilter.h"

#include "ui/tabs/HostListModel.h"

#include <QLocale>

HostFilter::HostFilter(HostListModel* hosts, QObject* parent) : QSortFilterProxyModel(parent), m_hosts(hosts)
{
    setSourceModel(hosts);
}

void HostFilter::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    invalidateFilter();
}

void HostFilter::setOnlyActive(bool onlyActive)
{
    if (m_onlyActive == onlyActive)
        return;
    m_onlyActive = onlyActive;
    invalidateFilter();
}

bool HostFilter::matches(const NetHost& host, const QString& search)
{
    // An empty search lists every host, and the IP is compared as typed, before any case mapping.
    if (search.isEmpty() || host.ip.contains(search))
        return true;
    // Upper case by the locale's full mapping, so "STRASSE" finds "Straße" as well.
    const QLocale locale;
    const QString wanted = locale.toUpper(search);
    return locale.toUpper(host.name).contains(wanted) || locale.toUpper(host.mac).contains(wanted);
}

bool HostFilter::listed(const NetHost& host, bool watched, const QString& search, bool onlyActive)
{
    // A watched host stays listed under the active-only switch even while inactive.
    return (!onlyActive || host.active || watched) && matches(host, search);
}

bool HostFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const HostItem& item = m_hosts->at(sourceRow);
    return listed(item.host, item.watched, m_search, m_onlyActive);
}
