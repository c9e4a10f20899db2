/*
 * Picks the launch mode: a folder after "--screenshots" comes first, then "--selftest", otherwise
 * a normal launch.
 */
#include "devmodes/LaunchMode.h"

LaunchMode LaunchMode::decide(const QStringList& arguments)
{
    const qsizetype shots = arguments.indexOf(QStringLiteral("--screenshots"));
    if (shots >= 0 && shots + 1 < arguments.size())
        return {Kind::Screenshots, arguments.at(shots + 1)};
    if (arguments.contains(QStringLiteral("--selftest")))
        return {Kind::SelfTest, {}};
    return {};
}
