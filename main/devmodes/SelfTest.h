#pragma once

#include <QCoro/QCoroTask>

// "--selftest": live checks against the configured router, one line each on standard output.
namespace SelfTest {
// Runs every check in order on the GUI thread; a failing check prints its failure and the
// run goes on, so it always reaches the end.
QCoro::Task<> run();
} // namespace SelfTest
