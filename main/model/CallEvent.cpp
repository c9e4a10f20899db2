/*
 * Splits call-monitor lines at semicolons into CallEvent values. Also holds the process-wide
 * CallDelays, which tests may replace.
 */
#include "model/CallEvent.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
// One shared instance with the header's defaults. current() hands out a reference to it, so an
// override reaches every later reader.
CallDelays delays;
} // namespace

std::optional<CallEvent> CallEvent::parse(const QString& line)
{
    const QStringList fields = line.split(u';');
    if (fields.size() < 4)
        return std::nullopt;
    CallEvent event;
    const QString& name = fields[1];
    // Field 2 is the connection id for every kind. value() gives an empty string for absent
    // fields, so "d;CALL;1;0" parses with an empty number and an empty own number.
    if (name == u"RING")
        event = {Kind::Ring, fields[2], fields[3], fields.value(4)};
    else if (name == u"CALL")
        event = {Kind::Call, fields[2], fields.value(5), fields.value(4)};
    else if (name == u"CONNECT")
        event = {Kind::Connect, fields[2], {}, {}};
    else if (name == u"DISCONNECT")
        event = {Kind::Disconnect, fields[2], {}, {}};
    else
        return std::nullopt;
    return event;
}

const CallDelays& CallDelays::current()
{
    return delays;
}

void CallDelays::overrideForTesting(const CallDelays& value)
{
    delays = value;
}
