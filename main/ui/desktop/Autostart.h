#pragma once

#include <QString>

// The program's entry in the desktop's autostart folder ($XDG_CONFIG_HOME/autostart), which
// the session starts at login. GUI thread; the calls touch one small file and return at once.
namespace Autostart {

QString entryPath();
// The entry is there and not switched off with Hidden=true, as desktops do.
bool isEnabled();
// Writes an entry that starts `program`; false when it cannot be written.
bool enable(const QString& program);
// While the entry is switched on, writes it anew for `program`, so that it starts the program
// that shows it on; other keys in it stay. False when it cannot be written.
bool refresh(const QString& program);
// Removes the entry; false when it is still there afterwards.
bool disable();
// `program` as one quoted argument of an Exec line.
QString execArgument(const QString& program);

} // namespace Autostart
