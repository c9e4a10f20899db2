#pragma once

#include "ui/look/Look.h"

#include <QWidget>

// One symbol as a one-colour silhouette at a size in device-independent pixels; it follows
// the palette of the surface it stands on.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolView(const QString& symbol = {}, Look::Tone tone = Look::Tone::Primary, int size = 16,
                        QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    void setTone(Look::Tone tone);
    Look::Tone tone() const { return m_tone; }
    // Width of the frame the symbol is centred in; 0 = the symbol's own size.
    void setFrameWidth(int width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    Look::Tone m_tone;
    int m_size;
    int m_frameWidth = 0;
};
