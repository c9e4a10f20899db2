#include "ui/traffic/TrackingNote.h"

#include "ui/traffic/TrafficRules.h"

// Takes the tracking note's text from TrafficRules and hides the label while no first recorded day
// is known.
TrackingNote::TrackingNote(QWidget* parent) : Text(Look::TextStyle::Caption2, Look::Tone::Tertiary, parent)
{
    setObjectName(QStringLiteral("trackingNote"));
}

void TrackingNote::setSince(const std::optional<QString>& since)
{
    const std::optional<QString> note = TrafficRules::trackingNote(since);
    if (note)
        setText(*note);
    setVisible(note.has_value());
}
