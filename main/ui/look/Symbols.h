#pragma once

#include <QColor>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

// The symbols of the views, named as the design names them, drawn as glyphs of the Material
// Icons font: one well-kept set that has a picture of the same meaning for every name, in one
// colour that takes any tint, and drawn as outlines, so a symbol is rasterised for whatever it
// is painted on (screen, tray, a picture at twice the size) and no icon engine needs to load.
namespace Symbols {

// The family of the font every symbol is drawn from.
inline constexpr QLatin1StringView fontFamily("Material Icons");

// A glyph of the font, by the name its codepoint list gives it.
struct Glyph
{
    QLatin1StringView name;
    char16_t codepoint = 0;
};

// How a symbol is drawn: its glyph and, where the set has the picture only without the circle
// the name asks for, the ring the glyph is drawn inside (codepoint 0: none).
struct Design
{
    Glyph glyph;
    Glyph ring;
};

// The design of `symbol`; null for a name the table lacks.
const Design* design(const QString& symbol);
// Every symbol name of the table.
QStringList names();
// Whether the font is installed; without it no symbol is drawn.
bool available();
// `symbol` at `size` device-independent pixels, centred in `frame`, filled with `tint`.
void paint(QPainter* painter, const QRectF& frame, const QString& symbol, int size, const QColor& tint);

} // namespace Symbols
