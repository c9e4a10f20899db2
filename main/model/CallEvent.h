#pragma once

#include <QString>
#include <chrono>
#include <optional>

// One line of the router's call monitor, "date;EVENT;connection id;...", fields counted from 0.
struct CallEvent
{
    enum class Kind { Ring, Call, Connect, Disconnect };

    Kind kind = Kind::Ring;
    QString id;
    QString number;    // RING: the caller (field 3); CALL: the number dialled (field 5)
    QString ownNumber; // RING and CALL: field 4

    // None for lines of fewer than 4 fields and for other events. Missing fields read as empty.
    static std::optional<CallEvent> parse(const QString& line);
};

// How long ended calls stay listed and how long the test call rings before it ends.
struct CallDelays
{
    std::chrono::milliseconds missed{8000};
    std::chrono::milliseconds ended{4000};
    std::chrono::milliseconds testCallRings{6000};

    static const CallDelays& current();
    // Tests shorten the waits.
    static void overrideForTesting(const CallDelays& delays);
};
