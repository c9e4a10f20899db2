#pragma once

#include <QTest>
#include <QtGlobal>

// A check that cannot run on this system is skipped; where CI is set it must run, so there it
// fails (as tests/support/cannot-run.sh does for whole-program tests).
#define CANNOT_RUN(reason)                                                                                   \
    do {                                                                                                     \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                              \
            QFAIL("cannot run in CI: " reason);                                                              \
        QSKIP(reason);                                                                                       \
    } while (false)
