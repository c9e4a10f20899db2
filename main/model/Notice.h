#pragma once

#include <QString>

// One notice the model wants posted: `id` is the replacing identifier, or the key of a
// once-only notice.
struct Notice
{
    QString id;
    QString title;
    QString body;

    bool operator==(const Notice&) const = default;
};
