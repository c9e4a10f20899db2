/*
 * Sets up the program's look. It installs AppStyle, reads the stored appearance mode and opacity
 * from the shared settings, and builds the fixed light and dark palettes. A window gets its
 * palette through applyAppearance. Tone colours and text styles are then derived from whatever
 * palette and application font are in use, so they follow both the chosen appearance and the
 * desktop's text size.
 */
#include "ui/look/Look.h"

#include "model/Settings.h"
#include "ui/look/AppStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QWidget>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Look {

void setUpApplication()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new AppStyle);
}

// Mode 1 is light and 2 is dark; every other number, including an out-of-range stored value,
// follows the system.
Appearance appearance(int mode)
{
    switch (mode) {
    case 1:
        return Appearance::Light;
    case 2:
        return Appearance::Dark;
    default:
        return Appearance::System;
    }
}

int storedAppearance()
{
    return Settings::shared().value(appearanceKey, 0).toInt();
}

double storedOpacity()
{
    bool number = false;
    // A stored value that is no number, such as text, falls back to the default rather than to 0.
    const double stored = Settings::shared().value(opacityKey, defaultOpacity).toDouble(&number);
    return number ? stored : defaultOpacity;
}

double boundedOpacity(double opacity)
{
    // NaN or infinity takes the default; anything else is clamped, so 1.7 becomes 1 and -0.2
    // becomes 0.
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : defaultOpacity;
}

QString opacityLabel(double opacity)
{
    // From 0.99 up the label reads "deckend"; below that the percentage is truncated, so 0.457
    // shows as "45 %".
    if (opacity >= 0.99)
        return u"deckend"_s;
    const double percent = std::trunc(opacity * 100);
    // Not reachable from the slider; shown as nothing rather than as an undefined integer.
    if (!std::isfinite(percent) || std::abs(percent) > 1e15)
        return u"–"_s;
    return QString::asprintf("%lld", static_cast<long long>(percent)) + u" %"_s;
}

namespace {
// Links are written in the blue of the named colours.
constexpr QRgb lightBlue = 0x0060c7;
constexpr QRgb darkBlue = 0x409cff;

QPalette makePalette(QColor window, QColor base, QColor text, QColor button, QColor highlight, QColor link)
{
    // The two-colour constructor derives the remaining roles; the lines after it overwrite the
    // roles the design sets.
    QPalette p(button, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link);
    QColor placeholder = text;
    placeholder.setAlphaF(0.45f);
    p.setColor(QPalette::PlaceholderText, placeholder);
    // Disabled text is the text colour at 35 % alpha, so it fades the same way on light and dark
    // windows.
    QColor disabled = text;
    disabled.setAlphaF(0.35f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}
} // namespace

QPalette lightPalette()
{
    return makePalette(QColor(0xec, 0xec, 0xec), Qt::white, QColor(0x1d, 0x1d, 0x1f),
                       QColor(0xf6, 0xf6, 0xf6), QColor(0x00, 0x66, 0xd6), QColor(lightBlue));
}

QPalette darkPalette()
{
    return makePalette(QColor(0x32, 0x32, 0x34), QColor(0x1e, 0x1e, 0x20), QColor(0xf2, 0xf2, 0xf4),
                       QColor(0x4a, 0x4a, 0x4d), QColor(0x0a, 0x84, 0xff), QColor(darkBlue));
}

void applyAppearance(QWidget* window, int mode)
{
    switch (appearance(mode)) {
    case Appearance::Light:
        window->setPalette(lightPalette());
        break;
    case Appearance::Dark:
        window->setPalette(darkPalette());
        break;
    case Appearance::System:
        // Together with clearing WA_SetPalette, a default QPalette lets the window take the
        // application's palette again, as if none had been set.
        window->setPalette(QPalette());
        window->setAttribute(Qt::WA_SetPalette, false);
        break;
    }
}

bool isDark(const QPalette& palette)
{
    // Lightness below the middle counts as dark: the dark palette's window at 0x32 does, while the
    // light one's at 0xec does not.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor color(Tone tone, const QPalette& palette)
{
    const bool dark = isDark(palette);
    // Against the window colour of our own palettes the named colours reach a contrast of 4.5
    // or more, so they serve for text as well; yellow, only ever a symbol's colour, reaches 3.
    const auto pick = [dark](QRgb light, QRgb darkVariant) {
        return QColor::fromRgb(dark ? darkVariant : light);
    };
    // Secondary and tertiary tones are the window text at lower alpha, so they follow whatever
    // palette is given.
    const auto faded = [&palette](float alpha) {
        QColor c = palette.color(QPalette::WindowText);
        c.setAlphaF(alpha);
        return c;
    };
    switch (tone) {
    case Tone::Primary:
        return palette.color(QPalette::WindowText);
    case Tone::Secondary:
        return faded(0.65f);
    case Tone::Tertiary:
        return faded(0.5f);
    case Tone::Accent:
        return palette.color(QPalette::Highlight);
    case Tone::Blue:
        return pick(lightBlue, darkBlue);
    case Tone::Green:
        return pick(0x187a2f, 0x32d74b);
    case Tone::Red:
        return pick(0xc4271d, 0xff6961);
    case Tone::Orange:
        return pick(0xb34700, 0xff9f0a);
    case Tone::Yellow:
        return pick(0xa67c00, 0xffd60a);
    case Tone::Indigo:
        return pick(0x5856d6, 0x9a97ff);
    case Tone::Gray:
        return pick(0x65656a, 0xa1a1a6);
    }
    // Reached only for a value outside the enumerators.
    return palette.color(QPalette::WindowText);
}

QFont font(TextStyle style)
{
    // Ratios of the design's text styles to its body size of 13.
    struct Metrics
    {
        double scale;
        QFont::Weight weight;
    };
    const auto metrics = [style]() -> Metrics {
        switch (style) {
        case TextStyle::Body:
            return {1.0, QFont::Normal};
        case TextStyle::Title2:
            return {17.0 / 13, QFont::Normal};
        case TextStyle::Title3:
            return {15.0 / 13, QFont::Normal};
        case TextStyle::Headline:
            return {1.0, QFont::Bold};
        case TextStyle::Callout:
            return {12.0 / 13, QFont::Normal};
        case TextStyle::Caption:
            return {10.5 / 13, QFont::Normal};
        case TextStyle::Caption2:
            return {10.0 / 13, QFont::Normal};
        }
        return {1.0, QFont::Normal};
    }();
    QFont f = QApplication::font();
    // Sizes start from the application font's actual pixel size, so a point-sized desktop font
    // scales too. At 16 pixels a Title2 becomes round(16 × 17 / 13) = 21 pixels, and no style
    // drops below 9.
    const int base = QFontInfo(f).pixelSize();
    f.setPixelSize(std::max(9, int(std::lround(base * metrics.scale))));
    f.setWeight(metrics.weight);
    return f;
}

QFont monospacedDigits(const QFont& base)
{
    const QFontMetricsF metrics(base);
    const qreal zero = metrics.horizontalAdvance(u'0');
    bool tabular = true;
    // A font whose ten digits share one advance already has tabular figures and is kept; otherwise
    // the system's fixed-width font takes over at the same pixel size and weight.
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        tabular = tabular && metrics.horizontalAdvance(QChar(digit)) == zero;
    if (tabular)
        return base;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(QFontInfo(base).pixelSize());
    fixed.setWeight(base.weight());
    return fixed;
}

} // namespace Look
