#pragma once

#include <QAbstractButton>

// The design's switch in the mini control size. It keeps no position of its own: it shows what
// setOn() last gave it, and a click only asks for the other position (switchRequested), so a
// refused change never leaves it showing a state the router does not have.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override;

signals:
    void switchRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
};
