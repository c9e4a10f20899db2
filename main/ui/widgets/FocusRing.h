#pragma once

#include "ui/look/Look.h"

#include <QRectF>

class QPainter;
class QPalette;
class QWidget;

// The accent ring our own drawn controls show around the place the keyboard is at.
namespace FocusRing {

// Whether `widget` shows the ring: it has the focus and the keyboard moved it there, as the
// style decides for its own controls (a click puts the focus somewhere without a ring).
bool shown(const QWidget& widget);
// In the accent colour, or in `tone` where the control itself is drawn in the accent colour.
void paint(QPainter* painter, const QRectF& rect, qreal radius, const QPalette& palette,
           Look::Tone tone = Look::Tone::Accent);

} // namespace FocusRing
