/*
 * Folds one phone book's contacts into a number-to-name map, keying each number by
 * PhoneNumber::normalize so that differently written forms of a number meet under one key.
 */
#include "model/PhonebookRules.h"

#include "model/PhoneNumber.h"

using namespace Qt::StringLiterals;

namespace PhonebookRules {

QHash<QString, QString> merge(QHash<QString, QString> book, const QList<XMLRecords::Record>& contacts)
{
    for (const XMLRecords::Record& contact : contacts) {
        const std::optional<QString> name = XMLRecords::first(contact, u"realName"_s);
        if (!name)
            continue;
        // insert overwrites, so a later contact with the same normalised number replaces the
        // earlier name.
        for (const QString& number : contact.value(u"number"_s))
            book.insert(PhoneNumber::normalize(number), *name);
    }
    return book;
}

} // namespace PhonebookRules
