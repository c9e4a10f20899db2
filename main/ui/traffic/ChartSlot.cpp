/*
 * Reserves a fixed-height place for one chart and fills it only when first shown. It takes the
 * chart plugin from ChartLibrary, places the widget from make() in its layout and styles it from
 * the palette. It gives up the chart and its hold on the plugin when its window hides or the slot
 * is destroyed.
 */
#include "ui/traffic/ChartSlot.h"

#include "ui/look/DesignSize.h"
#include "ui/look/Look.h"
#include "ui/traffic/ChartLibrary.h"

#include <QEvent>
#include <QVBoxLayout>

ChartSlot::ChartSlot(int height, QWidget* parent) : QWidget(parent), m_height(height)
{
    setFixedHeight(DesignSize::scaled(m_height));
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
}

ChartSlot::~ChartSlot()
{
    release();
}

ChartStyle ChartSlot::style() const
{
    const QPalette& p = palette();
    QColor grid = p.color(QPalette::WindowText);
    grid.setAlphaF(0.15f);
    QColor fill = Look::color(Look::Tone::Blue, p);
    fill.setAlphaF(0.35f);
    return {.font = Look::font(Look::TextStyle::Caption2),
            .text = Look::color(Look::Tone::Secondary, p),
            .grid = grid,
            .down = Look::color(Look::Tone::Blue, p),
            .downFill = fill,
            .up = Look::color(Look::Tone::Green, p)};
}

void ChartSlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_drawn)
        return;
    ChartDrawing* drawing = ChartLibrary::acquire();
    // Without the plugin the slot stays empty at its height, and the next show tries again.
    if (!drawing)
        return;
    m_drawn = make(*drawing, style());
    layout()->addWidget(m_drawn);
    m_drawn->show();
    // Closing the window gives the chart up, wherever in the window the slot is.
    m_window = window();
    // Watched so that hiding the window releases the chart; release() removes the filter again.
    m_window->installEventFilter(this);
}

void ChartSlot::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The chart's colours come from the palette, its font and height from the application's font.
    if (event->type() == QEvent::FontChange)
        setFixedHeight(DesignSize::scaled(m_height));
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) && m_drawn)
        restyle(style());
}

bool ChartSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Hide)
        release();
    return QWidget::eventFilter(watched, event);
}

void ChartSlot::release()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    // Only a slot holding a chart gives back its hold, so each successful acquire is paired with
    // one release.
    if (!m_drawn)
        return;
    delete m_drawn;
    ChartLibrary::release();
}
