#pragma once

#include "ui/look/Look.h"

#include <QRectF>

class QPainter;
class QPalette;
class QWidget;

// The accent ring our own drawn controls show around the place the keyboard is at.
namespace FocusRing {

// The ring's line, drawn along the inside of the rectangle given to paint().
inline constexpr int width = 2;
// What it takes with the pixel that keeps it off what it goes around: text inside a rectangle
// the ring is painted along stays this far inside it.
inline constexpr int room = width + 1;

// Whether `widget` shows the ring: it has the focus and the keyboard moved it there, as the
// style decides for its own controls (a click puts the focus somewhere without a ring).
bool shown(const QWidget& widget);
// In the accent colour, or in `tone` where the control itself is drawn in the accent colour.
void paint(QPainter* painter, const QRectF& rect, qreal radius, const QPalette& palette,
           Look::Tone tone = Look::Tone::Accent);

} // namespace FocusRing
