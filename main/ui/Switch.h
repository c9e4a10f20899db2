#pragma once

#include <QAbstractButton>

// An on/off switch in the design's look: a capsule with a round knob, in the accent colour
// while on. Clicking it does not take the keyboard focus from a text field.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Size { Small, Mini };
    explicit Switch(Size size = Size::Small, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Size m_size;
};
