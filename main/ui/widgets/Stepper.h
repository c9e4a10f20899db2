#pragma once

#include <QWidget>

class QToolButton;

// Two small arrow buttons that step a whole number up or down within a range; the value is
// shown elsewhere (in the label next to it). The arrow keys step too. Screen readers meet one
// spin button, named by its accessible name, that reads its value as shown.
class Stepper : public QWidget
{
    Q_OBJECT
public:
    Stepper(int minimum, int maximum, int step, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Sets the value (kept within the range) without emitting `stepped`; `shown` is how it reads
    // where it is shown ("aus", "50 GB"), the number where empty.
    void setValue(int value, const QString& shown = QString());
    QString shownValue() const;
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int step() const { return m_step; }
    // Goes to the step nearest `value` as the user would, emitting `stepped` on a change.
    void stepTo(int value);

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
    QString m_shown;
    QToolButton* m_up;
    QToolButton* m_down;
};
