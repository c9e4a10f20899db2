#include "model/PhonebookRules.h"

#include "model/PhoneNumber.h"
#include "router/XMLRecords.h"

using namespace Qt::StringLiterals;

namespace PhonebookRules {

QHash<QString, QString> merge(QHash<QString, QString> book, const QByteArray& xml)
{
    for (const XMLRecords::Record& contact : XMLRecords::parse(xml, u"contact"_s)) {
        const std::optional<QString> name = XMLRecords::first(contact, u"realName"_s);
        if (!name)
            continue;
        for (const QString& number : contact.value(u"number"_s))
            book.insert(PhoneNumber::normalize(number), *name);
    }
    return book;
}

} // namespace PhonebookRules
