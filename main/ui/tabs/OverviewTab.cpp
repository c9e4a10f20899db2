/*
 * Builds the overview tab from an internet section, the traffic section and a glance section, then
 * keeps them in step with the model. refresh() runs at construction and, through a ViewRefresh, on
 * the model's internet, host, answering-machine and outage signals, and also when the "host"
 * setting changes. refreshInternet() shows the notice and hides every other internet row and the
 * traffic section when the router is unreachable. refreshGlance() shows each glance row only when
 * it has something to show. Row values are set only when a row will be visible, so a hidden row
 * may keep an old value.
 */
#include "ui/tabs/OverviewTab.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/look/DesignSize.h"
#include "ui/look/RelativeDate.h"
#include "ui/traffic/TrafficSection.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/StatusDot.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Creates a row with its label and gives it the given object name.
Row* namedRow(const QString& label, const QString& name)
{
    auto* row = new Row(label);
    row->setObjectName(name);
    return row;
}
} // namespace

OverviewTab::OverviewTab(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_unreachable(new QWidget),
      m_unreachableText(new Text(Look::TextStyle::Callout, Look::Tone::Orange)),
      m_statusDot(new StatusDot(Look::Tone::Gray, DesignSize::scaled(8))),
      m_statusText(new ElidedText(Look::TextStyle::Callout)),
      m_onlineSince(namedRow(u"Online seit"_s, u"onlineSince"_s)),
      m_externalIP(namedRow(u"Externe IP"_s, u"externalIP"_s)),
      m_access(namedRow(u"Anschluss"_s, u"access"_s)), m_traffic(new TrafficSection(m)),
      m_glance(new Section2(u"Auf einen Blick"_s)),
      m_activeDevices(namedRow(u"Aktive Geräte"_s, u"activeDevices"_s)),
      m_tam(namedRow(u"Anrufbeantworter"_s, u"tam"_s)),
      m_lastOutage(namedRow(u"Letzter Ausfall"_s, u"lastOutage"_s))
{
    setObjectName(u"overviewTab"_s);
    m_unreachable->setObjectName(u"unreachable"_s);
    m_unreachableText->setObjectName(u"unreachableText"_s);
    auto* notice = new QHBoxLayout(m_unreachable);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->addWidget(
        new SymbolView(u"exclamationmark.triangle"_s, Look::Tone::Orange, DesignSize::scaled(14)));
    notice->addWidget(m_unreachableText, 1);

    auto* statusValue = new QWidget;
    auto* statusRow = new QHBoxLayout(statusValue);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(5);
    statusRow->addWidget(m_statusDot, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_statusText, 1, Qt::AlignVCenter);
    m_status = new Row(u"Status"_s, statusValue, nullptr);
    m_status->setObjectName(u"status"_s);
    m_statusDot->setObjectName(u"statusDot"_s);
    m_statusText->setObjectName(u"statusText"_s);
    m_externalIP->valueText()->setSelectable();
    m_externalIP->valueText()->setMonospacedDigits();
    m_tam->valueText()->setTone(Look::Tone::Red);
    m_glance->setObjectName(u"glance"_s);

    auto* internet = new Section2(u"Internet"_s);
    internet->setObjectName(u"internet"_s);
    // The casts give the initializer list a single element type. The notice comes first, above the
    // status rows it stands in for.
    for (QWidget* row : {m_unreachable, static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_onlineSince),
                         static_cast<QWidget*>(m_externalIP), static_cast<QWidget*>(m_access)})
        internet->addWidget(row);
    for (Row* row : {m_activeDevices, m_tam, m_lastOutage})
        m_glance->addWidget(row);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(internet);
    column->addWidget(m_traffic);
    column->addWidget(m_glance);
    column->addStretch(1);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    for (const auto signal : {&FritzModel::internetChanged, &FritzModel::hostsChanged,
                              &FritzModel::tamChanged, &FritzModel::outagesChanged})
        refresher->follow(&m, signal);
    // Other keys are ignored. The host name appears in the unreachable notice, so a change to it
    // needs a refresh.
    connect(&Settings::shared(), &Settings::changed, refresher, [refresher](const QString& key) {
        if (key == u"host"_s)
            refresher->schedule();
    });
    refresh();
}

void OverviewTab::refresh()
{
    refreshInternet();
    refreshGlance();
}

void OverviewTab::refreshInternet()
{
    const bool unreachable = m_model.reachable() == false;
    // The notice shows only when reachable() compares equal to false.
    m_unreachable->setVisible(unreachable);
    if (unreachable)
        m_unreachableText->setText(u"FRITZ!Box nicht erreichbar ("_s + m_model.host() + u')');

    const std::optional<bool> online = m_model.online();
    // An unknown state is gray with "…", online is green with "Verbunden", and offline is red with
    // the router's connection status text.
    m_statusDot->setTone(!online ? Look::Tone::Gray : *online ? Look::Tone::Green : Look::Tone::Red);
    m_statusText->setText(!online   ? u"…"_s
                          : *online ? u"Verbunden"_s
                                    : RouterText::oneLine(m_model.connectionStatus()));
    m_status->setVisible(!unreachable);

    const qint64 uptime = m_model.uptime();
    // An uptime below 1 leaves the old value and hides the row.
    if (uptime >= 1)
        m_onlineSince->setValue(Fmt::duration(uptime));
    m_onlineSince->setVisible(!unreachable && uptime >= 1);

    const QString& ip = m_model.externalIP();
    m_externalIP->setValue(RouterText::oneLine(ip));
    // An empty IP hides the row.
    m_externalIP->setVisible(!unreachable && !ip.isEmpty());

    const QString& access = m_model.accessType();
    // The access type, then the formatted maximum downstream and upstream rates, separated by " ·
    // " and " / ".
    if (!access.isEmpty())
        m_access->setValue(RouterText::oneLine(access) + u" · "_s + Fmt::rate(m_model.maxDown()) + u" / "_s +
                           Fmt::rate(m_model.maxUp()));
    m_access->setVisible(!unreachable && !access.isEmpty());

    m_traffic->setVisible(!unreachable);
}

void OverviewTab::refreshGlance()
{
    const QList<NetHost>& hosts = m_model.hosts();
    const int newMessages = m_model.newTAMCount();
    const QList<Outage>& outages = m_model.outages();

    if (!hosts.isEmpty())
        m_activeDevices->setValue(QString::asprintf("%lld von %lld",
                                                    static_cast<long long>(m_model.activeDevices()),
                                                    static_cast<long long>(hosts.size())));
    m_activeDevices->setVisible(!hosts.isEmpty());
    if (newMessages > 0)
        m_tam->setValue(QString::asprintf("%lld neu", static_cast<long long>(newMessages)));
    m_tam->setVisible(newMessages > 0);
    if (!outages.isEmpty())
        m_lastOutage->setValue(RelativeDate::german(outages.first().start, QDateTime::currentDateTime()));
    m_lastOutage->setVisible(!outages.isEmpty());
    // The section is hidden when there are no hosts and no new messages, even if outages exist.
    m_glance->setVisible(!hosts.isEmpty() || newMessages > 0);
}
