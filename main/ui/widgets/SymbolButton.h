#pragma once

#include "ui/look/Look.h"

#include <QPushButton>
#include <optional>

class QStyleOptionButton;

// A push button that shows one of the design's symbols, drawn in the button's text colour (and
// greyed while disabled), with or without a text beside it; an empty symbol gives a button with
// text only. Flat for the borderless style.
class SymbolButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SymbolButton(const QString& symbol, const QString& text = {}, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    // The design's small control size: a smaller font, symbol and padding. A flat (borderless)
    // button has no padding beside its content.
    void setSmall();
    // Text and symbol in `tone` instead of the button text colour, following light and dark.
    void setTone(Look::Tone tone);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    // The style draws no focus for a borderless button; the ring does.
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();
    QRect symbolRoom(const QStyleOptionButton& option) const;

    QString m_symbol;
    std::optional<Look::Tone> m_tone;
    bool m_small = false;
};
