#pragma once

#include <QString>

// One secret text per account name in the desktop's secret service (service "Zorvane").
// Never fails outward: a missing or unreadable item reads as empty text, failed writes are ignored.
namespace Keychain {
QString get(const QString& account);
// Replaces the stored text; empty text removes the item.
void set(const QString& value, const QString& account);
} // namespace Keychain
