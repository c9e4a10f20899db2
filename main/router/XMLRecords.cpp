#include "router/XMLRecords.h"

#include "router/XMLEvents.h"

#include <deque>

namespace {
// Field names repeat in every record: share one string per name instead of building a new one per
// element.
class Names
{
public:
    const QString& operator()(QStringView name)
    {
        for (const QString& known : m_names)
            if (known == name)
                return known;
        m_names.push_back(name.toString());
        return m_names.back();
    }

private:
    std::deque<QString> m_names;
};
} // namespace

QList<XMLRecords::Record> XMLRecords::parse(QByteArrayView xml, const QString& record)
{
    QList<Record> records;
    Names names;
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
                (*current)[names(name)].append(value.toString());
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
