/*
 * Builds the System tab as four stacked sections and keeps them in step with the model. The
 * constructor creates every widget once, including a fixed number of outage rows, and wires the
 * buttons straight to model calls. A ViewRefresh runs refresh() on the model's device, outage,
 * history and access signals and on a change of the limit setting. refresh() only sets texts,
 * visibility and enabled state. refreshLimit() measures this month's traffic against the limit.
 * The bar's colour is kept in m_limitTone and reapplied by applyLimitTone() when the tone or the
 * palette changes.
 */
#include "ui/tabs/SystemTab.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/desktop/RouterWeb.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/OutageRow.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Only a change to this settings key reschedules the refresh; other keys leave the tab alone.
const QString limitKey = u"monthlyLimitGB"_s;
// The bar counts in thousandths of the limit, so 37.5 GB of 50 GB fills 750 of 1000 steps.
constexpr int barSteps = 1000;

// A symbol and a text side by side, both in `tone`.
QWidget* labelled(const QString& symbol, Text* text, Look::Tone tone)
{
    // The passed text becomes a child of the returned widget through the layout.
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new SymbolView(symbol, tone, QFontInfo(Look::font(Look::TextStyle::Callout)).pixelSize()));
    text->setTone(tone);
    row->addWidget(text);
    return label;
}

SymbolButton* smallButton(const QString& text)
{
    auto* button = new SymbolButton({}, text);
    button->setSmall();
    return button;
}

} // namespace

SystemTab::SystemTab(FritzModel& model, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent), m_model(model), m_openWindow(std::move(openWindow)),
      m_installed(new Row(u"Installiert"_s)), m_updateText(new ElidedText(Look::TextStyle::Callout)),
      m_clear(smallButton(u"Leeren"_s)),
      m_noOutages(new Text(u"Keine Ausfälle erfasst"_s, Look::TextStyle::Callout, Look::Tone::Secondary)),
      m_limit(new Section2(u"Datenlimit"_s)), m_limitBar(new QProgressBar),
      m_limitText(new Text(Look::TextStyle::Caption, Look::Tone::Secondary)), m_actions(new QWidget)
{
    m_installed->setObjectName(u"installed"_s);
    m_updateText->setObjectName(u"updateText"_s);

    // FRITZ!OS
    auto* open = smallButton(u"Öffnen"_s);
    open->setObjectName(u"open"_s);
    m_update = new QWidget;
    m_update->setObjectName(u"update"_s);
    auto* update = new QHBoxLayout(m_update);
    update->setContentsMargins(0, 0, 0, 0);
    update->addWidget(labelled(u"arrow.down.circle.fill"_s, m_updateText, Look::Tone::Orange));
    update->addStretch(1);
    update->addWidget(open);
    m_current =
        labelled(u"checkmark.circle"_s, new Text(u"Aktuell"_s, Look::TextStyle::Callout), Look::Tone::Green);
    m_current->setObjectName(u"current"_s);
    auto* firmware = new Section2(u"FRITZ!OS"_s);
    firmware->addWidget(m_installed);
    firmware->addWidget(m_update);
    firmware->addWidget(m_current);

    // Outages
    m_clear->setObjectName(u"clear"_s);
    m_clear->setFlat(true);
    m_clear->setTone(Look::Tone::Accent);
    m_noOutages->setObjectName(u"noOutages"_s);
    auto* outages = new Section2(u"Verbindungsausfälle"_s);
    outages->setTrailing(m_clear);
    outages->addWidget(m_noOutages);
    // A fixed set of rows that refresh() fills and hides. Outages past shownOutages are not shown.
    for (int i = 0; i < shownOutages; ++i) {
        auto* row = new OutageRow;
        row->setObjectName(u"outage-"_s + QString::number(i));
        m_outages.append(row);
        outages->addWidget(row);
    }

    // Data limit
    m_limit->setObjectName(u"limit"_s);
    m_limitBar->setObjectName(u"limitBar"_s);
    m_limitBar->setRange(0, barSteps);
    m_limitBar->setTextVisible(false);
    m_limitBar->setFixedHeight(DesignSize::scaled(6));
    m_limitText->setObjectName(u"limitText"_s);
    m_limit->addWidget(m_limitBar);
    m_limit->addWidget(m_limitText);

    // Actions
    auto* log = new SymbolButton(u"list.bullet.rectangle"_s, u"Protokoll"_s);
    auto* reconnect = new SymbolButton(u"arrow.triangle.2.circlepath"_s, u"Neu verbinden"_s);
    auto* reboot = new SymbolButton(u"restart"_s, u"Neustart"_s);
    m_actions->setObjectName(u"actions"_s);
    auto* buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (auto* button : {log, reconnect, reboot}) {
        button->setSmall();
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    log->setObjectName(u"log"_s);
    reconnect->setObjectName(u"reconnect"_s);
    reboot->setObjectName(u"reboot"_s);
    auto* actions = new Section2(u"Aktionen"_s);
    actions->addWidget(m_actions);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (auto* section : {firmware, outages, m_limit, actions})
        column->addWidget(section);
    column->addStretch(1);

    connect(open, &QPushButton::clicked, this, [this] { RouterWeb::open(m_model.host()); });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.clearOutages(); });
    // The log is loaded before its window opens.
    connect(log, &QPushButton::clicked, this, [this] {
        m_model.loadDeviceLog();
        m_openWindow(u"log"_s);
    });
    connect(reconnect, &QPushButton::clicked, this, [this] { m_model.reconnect(); });
    connect(reboot, &QPushButton::clicked, this, [this] { m_model.reboot(); });

    // Every followed signal and the matching settings change run refresh() through the refresher.
    // The settings connection uses the refresher as its context, so the connection ends when the
    // refresher is destroyed.
    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::deviceChanged);
    refresher->follow(&m_model, &FritzModel::outagesChanged);
    refresher->follow(&m_model, &FritzModel::historyChanged);
    refresher->follow(&m_model, &FritzModel::accessChanged);
    connect(&Settings::shared(), &Settings::changed, refresher, [refresher](const QString& key) {
        if (key == limitKey)
            refresher->schedule();
    });
    // The first refresh fills the tab before any signal arrives.
    refresh();
}

Look::Tone SystemTab::limitTone(double usedGB, int limitGB)
{
    // With a 50 GB limit: 50 GB or more is red, 40 GB up to 50 is orange, and below 40 GB is
    // accent.
    if (usedGB >= limitGB)
        return Look::Tone::Red;
    if (usedGB >= 0.8 * limitGB)
        return Look::Tone::Orange;
    return Look::Tone::Accent;
}

double SystemTab::limitFraction(double usedGB, int limitGB)
{
    // Capped at 1, so 60 GB of a 50 GB limit shows a full bar. A limit of 1 or more keeps the
    // division defined.
    return std::min(usedGB / limitGB, 1.0);
}

QString SystemTab::limitText(double usedGB, int limitGB)
{
    return u"%1 von %2 GB in diesem Monat"_s.arg(Fmt::fixed(usedGB, 1), QString::number(limitGB));
}

void SystemTab::changeEvent(QEvent* event)
{
    // The bar's highlight is derived from the tab's palette, so a palette change needs the colour
    // computed again.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLimitTone();
}

void SystemTab::refresh()
{
    const bool hasPassword = m_model.hasPassword();
    const QString& firmware = m_model.firmware();
    // A dash stands in for a firmware text the model has not reported.
    m_installed->setValue(firmware.isEmpty() ? u"–"_s : RouterText::oneLine(firmware));
    const auto& update = m_model.updateVersion();
    if (update)
        m_updateText->setText(u"Update auf "_s + RouterText::oneLine(*update) + u" verfügbar"_s);
    m_update->setVisible(update.has_value());
    // "Aktuell" appears only with a password and no update offered; without both, the section
    // shows just the installed version.
    m_current->setVisible(!update && hasPassword);

    const auto& outages = m_model.outages();
    m_clear->setVisible(!outages.isEmpty());
    m_noOutages->setVisible(outages.isEmpty());
    // Rows past the number of outages are hidden; rows that are shown get their outage before they
    // are made visible.
    for (qsizetype i = 0; i < m_outages.size(); ++i) {
        if (i < outages.size())
            m_outages[i]->setOutage(outages[i]);
        m_outages[i]->setVisible(i < outages.size());
    }

    refreshLimit();
    // The actions need a password; without one they stay visible but disabled.
    m_actions->setEnabled(hasPassword);
}

void SystemTab::refreshLimit()
{
    const int limit = m_model.monthlyLimitGB();
    // A limit below 1 hides the section and skips the traffic computation.
    m_limit->setVisible(limit >= 1);
    if (limit < 1)
        return;
    // Received and sent bytes both count against the limit.
    const auto [received, sent] = m_model.traffic().month(0, QDateTime::currentDateTime());
    // Decimal gigabytes: 12,345,000,000 bytes give 12.345 GB.
    const double used = (received + sent) / 1e9;
    // Rounded to whole steps and clamped to the bar's range, so a fraction of 0.7506 gives 751.
    m_limitBar->setValue(std::clamp(int(std::lround(limitFraction(used, limit) * barSteps)), 0, barSteps));
    m_limitText->setText(limitText(used, limit));
    // The palette is touched only when the tone changes.
    if (m_limitTone != limitTone(used, limit)) {
        m_limitTone = limitTone(used, limit);
        applyLimitTone();
    }
}

void SystemTab::applyLimitTone()
{
    QPalette tinted = m_limitBar->palette();
    // Only Highlight is replaced. Its colour comes from the tab's palette rather than the bar's
    // own tinted copy.
    tinted.setColor(QPalette::Highlight, Look::color(m_limitTone, palette()));
    m_limitBar->setPalette(tinted);
}
