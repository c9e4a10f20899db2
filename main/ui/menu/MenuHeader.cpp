/*
 * Header row with the router's model name, its firmware and any update notice, a spinner, the
 * do-not-disturb moon and a reload button. refresh reads everything from the model. It runs
 * through a ViewRefresh on device or activity changes, and on any settings key starting with
 * "dnd". While do-not-disturb is scheduled, a one-shot timer fires just after each minute
 * boundary, so the moon appears and disappears as the schedule starts and ends.
 */
#include "ui/menu/MenuHeader.h"

#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/look/DesignSize.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QHBoxLayout>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MenuHeader::MenuHeader(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_name(new ElidedText(Look::TextStyle::Headline)),
      m_firmware(new ElidedText(Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_update(new Text(u"· Update verfügbar"_s, Look::TextStyle::Caption, Look::Tone::Orange)),
      m_busy(new Spinner), m_moon(new SymbolView(u"moon.fill"_s, Look::Tone::Indigo, DesignSize::scaled(14))),
      m_minute(new QTimer(this))
{
    m_name->setObjectName(u"modelName"_s);
    m_firmware->setObjectName(u"firmware"_s);
    m_update->setObjectName(u"update"_s);
    m_busy->setObjectName(u"busy"_s);
    m_busy->setFixedSize(DesignSize::scaled(16), DesignSize::scaled(16));
    m_moon->setObjectName(u"dnd"_s);
    // The moon is only an icon, so its meaning is given as help text.
    Accessibility::setHelp(m_moon, u"Nicht stören ist aktiv"_s);
    auto* reload = new SymbolButton(u"arrow.clockwise"_s);
    reload->setObjectName(u"refresh"_s);
    reload->setFlat(true);
    Accessibility::setHelp(reload, u"Aktualisieren"_s);
    // Asks the model to poll the router at once rather than wait for its next refresh.
    connect(reload, &SymbolButton::clicked, this, [this] { m_model.refreshNow(); });

    auto* details = new QHBoxLayout;
    details->setSpacing(4);
    details->addWidget(m_firmware);
    details->addWidget(m_update);
    details->addStretch(1);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(m_name);
    lines->addLayout(details);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SymbolView(u"wifi.router"_s, Look::Tone::Primary, DesignSize::scaled(20)));
    row->addLayout(lines, 1);
    row->addWidget(m_busy);
    row->addWidget(m_moon);
    row->addWidget(reload);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::deviceChanged);
    refresher->follow(&m_model, &FritzModel::activityChanged);
    // Settings changes are filtered to the do-not-disturb keys. They are scheduled through the
    // same refresher as the model signals, so they are handled together with them.
    connect(&Settings::shared(), &Settings::changed, refresher, [refresher](const QString& key) {
        if (key.startsWith(u"dnd"_s))
            refresher->schedule();
    });
    // The schedule begins and ends on whole minutes.
    m_minute->setSingleShot(true);
    // The timeout only schedules a refresh. That refresh restarts the timer, so the minute chain
    // continues only while dndScheduled holds.
    connect(m_minute, &QTimer::timeout, refresher, &ViewRefresh::schedule);
    refresh();
}

void MenuHeader::refresh()
{
    m_name->setText(RouterText::oneLine(m_model.modelName()));
    const QString& firmware = m_model.firmware();
    m_firmware->setText(u"FRITZ!OS "_s + RouterText::oneLine(firmware));
    // Hidden when the model has no firmware, even though the text was set with its prefix.
    m_firmware->setVisible(!firmware.isEmpty());
    m_update->setVisible(m_model.updateVersion().has_value());
    m_busy->setVisible(m_model.busy().has_value());
    // The busy text also serves as the spinner's accessible name; it is empty when nothing runs.
    m_busy->setAccessibleName(m_model.busy().value_or(QString()));
    m_moon->setVisible(m_model.isDND());
    // The delay runs to the next whole minute plus 50 ms, so the refresh lands after the minute
    // turns. At 12:00:45.300 the remainder is 45300, so the delay is 60000 - 45300 + 50 = 14750
    // ms, firing at 12:01:00.050.
    if (m_model.dndScheduled())
        m_minute->start(60'000 - QTime::currentTime().msecsSinceStartOfDay() % 60'000 + 50);
    else
        m_minute->stop();
}
