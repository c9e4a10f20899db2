#pragma once

#include <QString>
#include <QStringList>

// What the process does, chosen once from its whole argument list (program path included).
struct LaunchMode
{
    enum class Kind { Normal, SelfTest, Screenshots };

    Kind kind = Kind::Normal;
    QString folder; // screenshot output folder; empty otherwise

    // The first exact "--screenshots" followed by another element wins; a trailing one is
    // ignored. Otherwise any exact "--selftest" selects the self-test.
    static LaunchMode decide(const QStringList& arguments);
};
