/*
 * Styles a vertical scroll bar with a sheet built from the text colour of the widget it stands on.
 * The constructor applies the look once. When the bar gets a parent, changeEvent starts filtering
 * that parent's events, and the filter rebuilds the sheet on each palette change of the parent, so
 * the handle follows light and dark.
 */
#include "ui/widgets/SlimScrollBar.h"

#include <QEvent>

using namespace Qt::StringLiterals;

namespace {
// The space between the rows and the handle. The bar's width is gap plus handle, 4 + 6 = 10
// pixels, and the handle's radius is half its width, 3.
constexpr int gap = 4;
constexpr int handle = 6;

// Writes the alpha as the 0–255 integer that alpha() returns after setAlphaF, not as the fraction
// given.
QString rgba(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return u"rgba(%1, %2, %3, %4)"_s.arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}
} // namespace

SlimScrollBar::SlimScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    applyLook();
}

void SlimScrollBar::changeEvent(QEvent* event)
{
    QScrollBar::changeEvent(event);
    // On reparenting there is a new surface to follow, so its palette is watched and the sheet is
    // rebuilt from it.
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        applyLook();
    }
}

bool SlimScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::PaletteChange)
        applyLook();
    return QScrollBar::eventFilter(watched, event);
}

void SlimScrollBar::applyLook()
{
    // The sheet gives the bar a palette of its own, which no longer follows the window's light
    // or dark look; the surface it stands on does.
    const QColor text = (parentWidget() ? parentWidget()->palette() : palette()).color(QPalette::WindowText);
    const QString sheet =
        uR"(QScrollBar:vertical { background: transparent; border: none; width: %1px; margin: 0 0 0 %2px; }
QScrollBar::handle:vertical { background: %3; border-radius: %4px; min-height: 24px; }
QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %5; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; })"_s.arg(gap + handle)
            .arg(gap)
            .arg(rgba(text, 0.28f))
            .arg(handle / 2)
            .arg(rgba(text, 0.5f));
    // Setting the same sheet again would polish again.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}
