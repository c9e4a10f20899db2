/*
 * A label in a design text style whose colour comes from a tone resolved against the parent's
 * palette. applyTone runs at construction, on a tone change and whenever the palette or the parent
 * changes. It writes the colour into the label's own palette.
 */
#include "ui/widgets/Text.h"

#include <QEvent>

Text::Text(Look::TextStyle style, Look::Tone tone, QWidget* parent) : QLabel(parent), m_tone(tone)
{
    // Plain text is set before any text arrives, so no text is ever parsed as rich text.
    setTextFormat(Qt::PlainText);
    setFont(Look::font(style));
    applyTone();
}

Text::Text(const QString& text, Look::TextStyle style, Look::Tone tone, QWidget* parent)
    : Text(style, tone, parent)
{
    setText(text);
}

void Text::setTone(Look::Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    applyTone();
}

void Text::setWeight(QFont::Weight weight)
{
    // Only the weight changes; the style's family and size stay.
    QFont f = font();
    f.setWeight(weight);
    setFont(f);
}

void Text::setSelectable()
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursor(Qt::IBeamCursor);
}

void Text::setMonospacedDigits()
{
    setFont(Look::monospacedDigits(font()));
}

void Text::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyTone();
}

void Text::applyTone()
{
    // The tone follows the surface this text stands on: the parent's palette, not our own.
    const QPalette surface = parentWidget() ? parentWidget()->palette() : QPalette();
    const QColor wanted = Look::color(m_tone, surface);
    // The early return stops a loop. setPalette sends this label a PaletteChange, which calls
    // applyTone again, and the second call finds the colour already in place.
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette own = palette();
    // Both roles get the tone, so whichever one the label paints with shows it.
    own.setColor(QPalette::WindowText, wanted);
    own.setColor(QPalette::Text, wanted);
    setPalette(own);
}
