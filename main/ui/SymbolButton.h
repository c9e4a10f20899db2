#pragma once

#include "ui/Look.h"

#include <QAbstractButton>

// A button labelled with a symbol: borderless, as the design's plain buttons, or on a push
// button's bevel. The symbol takes the tone's colour on the button's surface and fades while
// the button is disabled. Clicking it does not take the keyboard focus from a text field.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SymbolButton(const QString& symbol, Look::Tone tone = Look::Tone::Accent, int size = 14,
                          QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    void setTone(Look::Tone tone);
    Look::Tone tone() const { return m_tone; }
    void setBordered(bool bordered);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    Look::Tone m_tone;
    int m_size;
    bool m_bordered = false;
};
