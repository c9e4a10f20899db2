#pragma once

#include <QByteArray>
#include <QString>

// The router password as the desktop's own tool (`secret-tool`) finds it in the session's secret
// service: what the program stored, seen from outside, and changes made by another program.
namespace StoredPassword {
QString read();
void store(const QByteArray& value);
void clear();
} // namespace StoredPassword
