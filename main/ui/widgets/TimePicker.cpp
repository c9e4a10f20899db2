/*
 * Shows a time as HH:mm and converts to and from minutes after midnight, clamped to 0 through
 * 1439.
 */
#include "ui/widgets/TimePicker.h"

#include <algorithm>

TimePicker::TimePicker(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

int TimePicker::minutes() const
{
    return time().hour() * 60 + time().minute();
}

void TimePicker::setMinutes(int minutes)
{
    const int within = std::clamp(minutes, minimum(), maximum());
    // For example, 615 gives 10:15, −5 gives 00:00 and 2000 gives 23:59.
    setTime(QTime(within / 60, within % 60));
}
