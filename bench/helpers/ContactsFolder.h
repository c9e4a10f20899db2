#pragma once

#include <QString>

// A large address book as vdirsyncer keeps it: one vCard file per contact, every fifth with a
// 6 KiB photo. Card i has the numbers "+49 151 <1000000 + i>" and "030 <2000000 + i>".
namespace ContactsFolder {
void write(const QString& folder, int count);
// Writes (or rewrites) the file of card `i` with the number of card `as`, without a photo.
void writeCard(const QString& folder, int i, int as);
// The caller number of card i as the router's call monitor sends it.
QString callerNumber(int i);
} // namespace ContactsFolder
