#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// The look shared by every view: the stored appearance and backdrop opacity, the light and
// dark palettes, the named colours and the text styles. One point of the design is one
// device-independent pixel.
namespace Look {

// The style every mode of the program uses.
void setUpApplication();

inline const QString opacityKey = QStringLiteral("bgOpacity");
inline const QString appearanceKey = QStringLiteral("appearance");
inline constexpr double defaultOpacity = 0.65;

enum class Appearance { System, Light, Dark };
// 1 light, 2 dark, every other number follows the desktop.
Appearance appearance(int mode);
// The stored mode (0 when absent) and opacity (0.65 when absent or no number).
int storedAppearance();
double storedOpacity();
// `opacity` within 0 to 1, the default where it is no number: another tool may have written
// anything, the slider never leaves 0 to 1.
double boundedOpacity(double opacity);
// "deckend" from 0.99 on, else the truncated percentage and " %".
QString opacityLabel(double opacity);

QPalette lightPalette();
QPalette darkPalette();
// Gives `window` the palette of `mode`; System clears the window's own palette, so the
// desktop's applies again.
void applyAppearance(QWidget* window, int mode);
bool isDark(const QPalette& palette);

enum class Tone { Primary, Secondary, Tertiary, Accent, Blue, Green, Red, Orange, Yellow, Indigo, Gray };
// The colour of `tone` on a surface painted with `palette`, readable in light and dark.
QColor color(Tone tone, const QPalette& palette);

enum class TextStyle { Body, Title2, Title3, Headline, Callout, Caption, Caption2 };
// The style's font, sized relative to the desktop's font.
QFont font(TextStyle style);
// `base`, or where its digits differ in width, the desktop's fixed-width font at its size.
QFont monospacedDigits(const QFont& base);

} // namespace Look
