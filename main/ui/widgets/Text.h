#pragma once

#include "ui/look/Look.h"

#include <QLabel>

// A line of text in one of the design's text styles and colours. Always plain text: router
// and caller data must never be read as markup.
class Text : public QLabel
{
    Q_OBJECT
public:
    explicit Text(Look::TextStyle style = Look::TextStyle::Body, Look::Tone tone = Look::Tone::Primary,
                  QWidget* parent = nullptr);
    explicit Text(const QString& text, Look::TextStyle style = Look::TextStyle::Body,
                  Look::Tone tone = Look::Tone::Primary, QWidget* parent = nullptr);

    void setTone(Look::Tone tone);
    Look::Tone tone() const { return m_tone; }
    void setWeight(QFont::Weight weight);
    // Lets the user select and copy the text.
    void setSelectable();
    // Digits of equal width, so changing numbers do not jitter.
    void setMonospacedDigits();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTone();

    Look::Tone m_tone;
};
