#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The user's address book: vCard files (*.vcf, at any depth) under
// $XDG_DATA_HOME/contacts, as kept by vdirsyncer or khard or exported from an address book.
// Access counts as granted while that folder exists and is readable.
// Parsed cards stay cached with an index by number. Lookups answer from the cache; the files'
// times and sizes are looked at again in the background at most every few seconds, and only
// changed files are read again, so a lookup stays quick with thousands of cards. Only the very
// first read waits for the files (access requests start it in the background). Safe on any thread.
class MacContacts
{
public:
    struct Contact
    {
        QString name;                      // never empty
        std::optional<QByteArray> image{}; // the card's photo bytes
    };

    // There is nobody to ask on this platform; access follows the folder's permissions.
    // Starts reading the address book in the background.
    static void requestAccess();
    // The first card, in path order, with a number equal to `number` in normalised form.
    // None without access, for a number without digits, or when that card has no name.
    static std::optional<Contact> lookup(const QString& number);

    // Tests and benchmarks point the address book at a folder of their own; the next lookup
    // reads the files at once and waits for them.
    static void setFolderForTesting(const QString& folder);
};
