#pragma once

#include <QString>

namespace Caller {

// How a call or message names its caller in its one line: the name, else the number, else
// "Unbekannt".
QString text(const QString& name, const QString& number);

} // namespace Caller
