#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Where a phone number comes from, as a short German label ("Ausland · Schweiz", "Mobilfunk",
// "Berlin", "Ortsnetz"), from fixed tables. Pure; callable on any thread.
class NumberInfo
{
public:
    using Table = QList<std::pair<QString, QString>>; // prefix, label

    // The label for a number in any written form; none for fewer than 3 number characters,
    // unknown German area codes and unknown service prefixes.
    static std::optional<QString> describe(const QString& number);

    // International prefixes ("0041") to country names.
    static const Table& countries();
    // German non-geographic prefixes ("0800") to labels.
    static const Table& special();
    // German area codes ("030") to city names.
    static const Table& cities();

private:
    static std::optional<QString> longest(const QString& number, const Table& table);
};
