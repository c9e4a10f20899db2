#pragma once

#include "router/XMLRecords.h"

#include <QHash>
#include <QString>

// Reading the router's phone books, apart from the model so benchmarks can time it alone.
namespace PhonebookRules {

// Adds the records "contact" of one downloaded phone book to `book` (normalised number -> name);
// a later book's name wins. Contacts without a name are left out. Meant for a worker thread: a
// book can hold thousands of contacts.
QHash<QString, QString> merge(QHash<QString, QString> book, const QList<XMLRecords::Record>& contacts);

} // namespace PhonebookRules
