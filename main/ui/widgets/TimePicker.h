#pragma once

#include <QTimeEdit>

// A time-of-day picker showing hours and minutes. Screen readers hear the time it shows, and
// take its number (from the `value` property, as Qt's spin boxes give theirs) as the minutes
// after midnight, so a number they report or set means the time shown.
class TimePicker : public QTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(int value READ minutes WRITE setMinutes)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
    Q_PROPERTY(int stepSize READ stepSize CONSTANT)
public:
    explicit TimePicker(QWidget* parent = nullptr);

    int minutes() const;
    void setMinutes(int minutes);
    static constexpr int minimum() { return 0; }
    static constexpr int maximum() { return 24 * 60 - 1; }
    static constexpr int stepSize() { return 1; }
};
