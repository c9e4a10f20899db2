#include "router/XMLRecords.h"

#include "router/XMLEvents.h"

#include <QHashFunctions>
#include <unordered_set>

namespace {
// Field names repeat in every record: share one string per name instead of building a new one per
// element. Looked up by hash, so a document with many distinct names still costs its length.
class Names
{
public:
    const QString& operator()(QStringView name)
    {
        auto found = m_names.find(name);
        if (found == m_names.end())
            found = m_names.insert(name.toString()).first;
        return *found;
    }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(QStringView name) const { return qHash(name); }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    // Elements of an unordered set keep their place when it grows, so the references handed out
    // stay valid.
    std::unordered_set<QString, Hash, Equal> m_names;
};
} // namespace

QList<XMLRecords::Record> XMLRecords::parse(QByteArrayView xml, const QString& record, qsizetype limit,
                                            std::stop_token stop)
{
    QList<Record> records;
    if (limit == 0)
        return records;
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
            return records.size() != limit && !stop.stop_requested();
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
