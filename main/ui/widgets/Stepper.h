#pragma once

#include <QWidget>

class QToolButton;

// Two small arrow buttons that step a whole number up or down within a range; the value is
// shown elsewhere (in the label next to it). The arrow keys step too.
class Stepper : public QWidget
{
    Q_OBJECT
public:
    Stepper(int minimum, int maximum, int step, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Sets the value (kept within the range) without emitting `stepped`.
    void setValue(int value);

signals:
    // The user stepped to `value`.
    void stepped(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stepBy(int steps);
    void updateButtons();

    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
    QToolButton* m_up;
    QToolButton* m_down;
};
