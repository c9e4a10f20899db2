/*
 * Builds the network tab and keeps it in step with the model. The constructor's initializer list
 * creates every member widget before wlanSection() and deviceSection() use them; m_filter is built
 * over m_hosts, which relies on m_hosts being declared before it. refresh() runs once at
 * construction and again through a ViewRefresh on wlansChanged and hostsChanged. It grows and
 * fills the pool of WLAN rows and passes the hosts with the watched set to HostListModel. The list
 * shows them through HostFilter, which the search field and the checkbox drive. The HostRow
 * delegate and the context menu read items through that same filter mapping.
 */
#include "ui/tabs/NetworkTab.h"

#include "model/FritzModel.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/HostFilter.h"
#include "ui/tabs/HostListModel.h"
#include "ui/tabs/HostRow.h"
#include "ui/tabs/WLANRow.h"
#include "ui/widgets/Overhang.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NetworkTab::NetworkTab(FritzModel& model, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent), m_model(model), m_openWindow(std::move(openWindow)),
      m_loading(new Text(u"Lade …"_s, Look::TextStyle::Callout, Look::Tone::Secondary)),
      m_wlanColumn(new QVBoxLayout), m_devices(new Section2(devicesTitle(0, 0))), m_search(new QLineEdit),
      m_onlyActive(new QCheckBox(u"Nur aktive"_s)), m_hosts(new HostListModel(this)),
      m_filter(new HostFilter(m_hosts, this)), m_hostList(new RowList)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(wlanSection());
    column->addWidget(deviceSection());
    column->addStretch(1);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::wlansChanged);
    refresher->follow(&m_model, &FritzModel::hostsChanged);
    // Run once directly, so the tab is filled before any model signal arrives.
    refresh();
}

QString NetworkTab::devicesTitle(int active, qsizetype total)
{
    // For example, 3 active of 10 gives "Geräte (3 aktiv von 10)". The section starts with 0 of 0
    // until the first refresh.
    return u"Geräte (%1 aktiv von %2)"_s.arg(active).arg(total);
}

QWidget* NetworkTab::wlanSection()
{
    auto* section = new Section2(u"WLAN"_s);
    m_loading->setObjectName(u"loading"_s);
    section->addWidget(m_loading);
    // No box of their own around the rows: it would cut off the ink above the first.
    m_wlanColumn->setContentsMargins(0, 0, 0, 0);
    m_wlanColumn->setSpacing(6);
    section->content()->addLayout(m_wlanColumn);
    return section;
}

QWidget* NetworkTab::deviceSection()
{
    m_devices->setObjectName(u"devices"_s);
    m_search->setObjectName(u"search"_s);
    m_search->setPlaceholderText(u"Suchen"_s);
    m_search->setAccessibleName(u"Suchen"_s);
    m_onlyActive->setObjectName(u"onlyActive"_s);
    m_onlyActive->setFont(Look::font(Look::TextStyle::Caption));
    m_onlyActive->setChecked(true);
    auto* filter = new QHBoxLayout;
    filter->addWidget(m_search, 1);
    filter->addWidget(m_onlyActive);
    m_devices->content()->addLayout(filter);

    // The delegate is parented to the list and reads m_hosts and m_filter by reference, both of
    // which are children of the tab.
    auto* delegate = new HostRow(m_model, *m_hosts, *m_filter, m_hostList);
    m_hostList->setObjectName(u"hosts"_s);
    m_hostList->setAccessibleName(u"Geräte"_s);
    m_hostList->setModel(m_filter);
    m_hostList->setRowDelegate(delegate);
    // A fixed height, whatever the number of hosts.
    m_hostList->setRowsHeight(DesignSize::scaled(230));
    m_hostList->setContextMenuPolicy(Qt::CustomContextMenu);
    Overhang::addWidget(m_devices->content(), m_hostList, m_hostList->ringReach());

    auto* note = new Text(u"★ = Mitteilung, wenn das Gerät kommt oder geht"_s, Look::TextStyle::Caption2,
                          Look::Tone::Tertiary);
    note->setObjectName(u"note"_s);
    m_devices->addWidget(note);

    // The filter follows every keystroke and every toggle of the checkbox.
    connect(m_search, &QLineEdit::textChanged, m_filter, &HostFilter::setSearch);
    connect(m_onlyActive, &QCheckBox::toggled, m_filter, &HostFilter::setOnlyActive);
    connect(m_hostList, &RowList::customContextMenuRequested, this, &NetworkTab::showHostMenu);
    return m_devices;
}

void NetworkTab::showHostMenu(const QPoint& at)
{
    const QModelIndex index = m_hostList->indexAt(at);
    // A right-click below the last row gives an invalid index and no menu.
    if (!index.isValid())
        return;
    // The filter's row is mapped to the source row, as HostRow::item does, so the menu acts on the
    // device that was clicked.
    QMenu* menu = HostRow::menu(m_model, m_hosts->at(m_filter->mapToSource(index).row()).host, this);
    // Each right-click creates a new menu, so each one deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The point is mapped from the viewport, the same widget in whose coordinates indexAt() reads
    // it.
    menu->popup(m_hostList->viewport()->mapToGlobal(at));
}

void NetworkTab::refresh()
{
    const auto& wlans = m_model.wlans();
    m_loading->setVisible(wlans.isEmpty());
    // Rows are only ever added, named wlan0, wlan1 and so on by their position.
    while (m_wlanRows.size() < wlans.size()) {
        auto* row = new WLANRow(m_model, m_openWindow);
        row->setObjectName(u"wlan"_s + QString::number(m_wlanRows.size()));
        Overhang::addWidget(m_wlanColumn, row);
        m_wlanRows.append(row);
    }
    // Rows beyond the list are hidden, never deleted: one may be waiting in the model's question.
    for (int i = 0; i < m_wlanRows.size(); ++i) {
        if (i < wlans.size())
            m_wlanRows[i]->setWLAN(wlans[i]);
        // A row whose WLAN is gone keeps its last data but is hidden.
        m_wlanRows[i]->setVisible(i < wlans.size());
    }

    const auto& hosts = m_model.hosts();
    m_devices->setTitle(devicesTitle(m_model.activeDevices(), hosts.size()));
    // The watched set decides which rows show a filled star.
    m_hosts->setHosts(hosts, m_model.watched());
}
