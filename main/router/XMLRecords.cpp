#include "router/XMLRecords.h"

#include "router/XMLEvents.h"

QList<XMLRecords::Record> XMLRecords::parse(QByteArrayView xml, const QString& record)
{
    QList<Record> records;
    std::optional<Record> current;
    XMLEvents::walk(
        xml,
        [&](QStringView name) {
            // A record element inside an open record discards the outer one.
            if (name == record)
                current.emplace();
        },
        [&](QStringView name, QStringView value) {
            if (name == record) {
                if (current)
                    records.append(std::move(*current));
                current.reset();
            } else if (current && !value.isEmpty()) {
                (*current)[name.toString()].append(value.toString());
            }
        });
    return records;
}

std::optional<QString> XMLRecords::first(const Record& record, const QString& key)
{
    const auto found = record.constFind(key);
    if (found == record.constEnd() || found->isEmpty())
        return std::nullopt;
    return found->constFirst();
}
