#pragma once

#include "ui/look/Look.h"

#include <QWidget>

// A small filled circle in one of the design's tones, e.g. the state of a link.
class StatusDot : public QWidget
{
    Q_OBJECT
public:
    explicit StatusDot(Look::Tone tone = Look::Tone::Gray, int diameter = 8, QWidget* parent = nullptr);

    void setTone(Look::Tone tone);
    Look::Tone tone() const { return m_tone; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look::Tone m_tone;
    int m_diameter;
};
