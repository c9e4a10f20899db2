/*
 * Draws a rate as a bar. RateBar holds the value, maximum and colour and lays out the label, the
 * track and the rate text in a row, while RateBarTrack paints from RateBar's getters. setValue()
 * stores the new pair and rewrites the text. It repaints the track only when levelWidth() gives a
 * different width, so painting and the repaint test share one formula.
 */
#include "ui/traffic/RateBar.h"

#include "model/Fmt.h"
#include "ui/look/DesignSize.h"
#include "ui/widgets/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The bar itself: a track and the level, both capsules 6 high.
class RateBarTrack : public QWidget
{
public:
    explicit RateBarTrack(const RateBar* bar) : m_bar(bar)
    {
        setObjectName(u"track"_s);
        setFixedHeight(DesignSize::scaled(6));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Half the height as the corner radius turns both the track and the level into capsules.
        const qreal radius = height() / 2.0;
        QColor track = Look::color(Look::Tone::Secondary, palette());
        // The track is the secondary tone at low opacity, so the level drawn over it in full
        // colour stands out.
        track.setAlphaF(0.18f);
        painter.setBrush(track);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setBrush(Look::color(m_bar->color(), palette()));
        // For a track 200 wide with value 30 and max 100 the level is 60 wide; at value 0 it is
        // still the 4-wide stub.
        const qreal level = RateBar::levelWidth(width(), m_bar->value(), m_bar->max());
        painter.drawRoundedRect(QRectF(0, 0, level, height()), radius, radius);
    }

private:
    const RateBar* m_bar;
};
} // namespace

RateBar::RateBar(const QString& label, double value, double max, Look::Tone color, QWidget* parent)
    : QWidget(parent), m_value(value), m_max(max), m_color(color), m_track(new RateBarTrack(this)),
      m_rate(new Text(Fmt::rate(value), Look::TextStyle::Callout))
{
    auto* title = new Text(label, Look::TextStyle::Callout, color);
    title->setWeight(QFont::Bold);
    m_rate->setObjectName(u"rate"_s);
    m_rate->setMonospacedDigits();
    // Fixed in both directions, a new rate does not lay the row out again.
    m_rate->setFixedSize(DesignSize::scaled(92), m_rate->sizeHint().height());
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(title);
    row->addWidget(m_track, 1);
    row->addWidget(m_rate);
}

void RateBar::setValue(double value, double max)
{
    // Computed before m_value and m_max are overwritten, both against the same track width. A new
    // rate whose level stays put, such as any value at or above the maximum, leaves the track
    // unpainted.
    const bool levelMoves =
        levelWidth(m_track->width(), value, max) != levelWidth(m_track->width(), m_value, m_max);
    m_value = value;
    m_max = max;
    // The text is rewritten on every call, even when the level does not move.
    m_rate->setText(Fmt::rate(value));
    if (levelMoves)
        m_track->update();
}

double RateBar::levelWidth(double available, double value, double max)
{
    // A maximum of 0 or below gives share 0, and shares above 1 are capped. For example, value 150
    // with max 100 fills the whole width. A negative value also ends at the 4-wide stub.
    const double share = max > 0 ? std::min(value / max, 1.0) : 0;
    return std::max(4.0, available * share);
}
