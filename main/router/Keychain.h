#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// One secret text per account name in the desktop's secret service (service "Zorvane"), read and
// written asynchronously: the caller's thread never waits on the service.
namespace Keychain {

// Whether a read may ask the user to unlock a locked keyring.
enum class Unlock { never, ask };

// The stored text; empty when none is stored or its bytes are no UTF-8 text; nothing when it
// could not be read (the keyring stayed locked, no secret service).
QCoro::Task<std::optional<QString>> get(QString account, Unlock unlock);
// Replaces the stored text; empty text removes the item. Unlocks the keyring where needed;
// failures are ignored, as the next read will tell.
QCoro::Task<> set(QString value, QString account);

} // namespace Keychain
