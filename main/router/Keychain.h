#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>

// One secret text per account name in the desktop's secret service (service "Zorvane"), read and
// written asynchronously: the caller's thread never waits on the service.
namespace Keychain {

// Whether a read may ask the user to unlock a locked keyring.
enum class Unlock { never, ask };
// Why a read brought no answer: the keyring stayed locked, or the service failed or is not there.
enum class Unread { locked, unreachable };

// The stored text; empty when none is stored or its bytes are no UTF-8 text. Of several items,
// the one changed last.
QCoro::Task<std::expected<QString, Unread>> get(QString account, Unlock unlock);
// Replaces the stored text; empty text removes the item. The new item is written before any old
// one goes, so a failed write leaves the old one. Unlocks the keyring where needed. True when the
// store holds the value afterwards, as the item a read finds.
QCoro::Task<bool> set(QString value, QString account);

} // namespace Keychain
