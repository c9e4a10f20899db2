/*
 * Shows one internet outage as a row of a bolt symbol, its start and its duration. setOutage()
 * fills all three and does nothing when the same outage is already shown.
 */
#include "ui/tabs/OutageRow.h"

#include "model/Fmt.h"
#include "ui/look/DateText.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QFontInfo>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

OutageRow::OutageRow(QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolView({}, Look::Tone::Red,
                                               QFontInfo(Look::font(Look::TextStyle::Callout)).pixelSize())),
      m_start(new Text(Look::TextStyle::Callout)),
      m_duration(new Text(Look::TextStyle::Callout, Look::Tone::Secondary))
{
    m_symbol->setObjectName(u"symbol"_s);
    m_start->setObjectName(u"start"_s);
    m_duration->setObjectName(u"duration"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_symbol);
    row->addWidget(m_start);
    row->addStretch(1);
    row->addWidget(m_duration);
}

void OutageRow::setOutage(const Outage& outage)
{
    // m_outage starts empty, so the first call always fills the row.
    if (m_outage == outage)
        return;
    m_outage = outage;
    // An outage without an end is still running: it gets the filled red bolt, while an ended one
    // gets the orange outline.
    const bool lasting = !outage.end;
    m_symbol->setSymbol(lasting ? u"bolt.horizontal.circle.fill"_s : u"bolt.horizontal.circle"_s);
    m_symbol->setTone(lasting ? Look::Tone::Red : Look::Tone::Orange);
    m_start->setText(DateText::abbreviatedWithTime(outage.start));
    m_duration->setText(durationText(outage));
}

QString OutageRow::durationText(const Outage& outage)
{
    if (!outage.end)
        return u"läuft"_s;
    // Whole seconds, the fraction dropped.
    const qint64 seconds = outage.start.msecsTo(*outage.end) / 1000;
    const QString text = Fmt::duration(seconds);
    return text == u"0 Min"_s ? u"< 1 Min"_s : text;
}
