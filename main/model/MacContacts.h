#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <functional>
#include <optional>

// The user's address book: vCard files (*.vcf, at any depth) under
// $XDG_DATA_HOME/contacts, as kept by vdirsyncer or khard or exported from an address book.
// Access counts as granted while that folder exists and is readable.
// Parsed cards stay cached with an index by number; photos are not kept. Lookups answer from the
// cache and never wait for the files: the files are read in the background, the first time when
// access is requested or a lookup finds nothing read yet, later at most every few seconds (only
// changed files again), so a lookup stays quick with thousands of cards. Cards are published as
// their files are read, so a huge or broken file holds up no other card. Safe on any thread.
class MacContacts
{
public:
    struct Contact
    {
        QString name; // never empty
        bool hasPhoto = false;
    };

    // There is nobody to ask on this platform; access follows the folder's permissions.
    // Starts reading the address book in the background.
    static void requestAccess();
    // The first card, in path order, with a number equal to `number` in normalised form.
    // None without access, for a number without digits, when that card has no name, or while
    // the address book has not been read yet (see whenRead()).
    static std::optional<Contact> lookup(const QString& number);
    // The photo bytes of the card lookup() finds for `number`. Reads that card's file again: keep
    // it off the GUI thread.
    static std::optional<QByteArray> photo(const QString& number);
    // Finishes once the address book has been read (at once when it has been, or when there is
    // nothing to read); starts reading it when no read is under way.
    static QFuture<void> whenRead();
    // Finishes when the read under way next publishes cards, or ends; at once when none is under
    // way.
    static QFuture<void> whenUpdated();

    // Tests and benchmarks point the address book at a folder of their own; reading it starts at
    // once, in the background.
    static void setFolderForTesting(const QString& folder);
    // Tests run `hook` with each file's path before it is read, on the thread that reads it, to
    // make a file as slow to read as they need.
    static void setBeforeReadingForTesting(std::function<void(const QString&)> hook);
};
