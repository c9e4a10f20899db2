#pragma once

#include "ui/widgets/Text.h"

#include <optional>

// "Erfasst seit <first recorded day>" in small grey letters; hidden while no day is recorded.
class TrackingNote : public Text
{
    Q_OBJECT
public:
    explicit TrackingNote(QWidget* parent = nullptr);

    void setSince(const std::optional<QString>& since);
};
