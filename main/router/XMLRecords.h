#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

// Cuts a list document into records: one map per element named `record`, from the full name
// of every element nested in it to its non-empty trimmed texts in document order.
namespace XMLRecords {
using Record = QHash<QString, QStringList>;
// With a `limit` of 0 or more, reading stops once that many records are complete; it also stops
// once `stop` is requested (a list of many megabytes takes seconds to read).
QList<Record> parse(QByteArrayView xml, const QString& record, qsizetype limit = -1,
                    std::stop_token stop = {});
// The first text of a record field, or none.
std::optional<QString> first(const Record& record, const QString& key);
} // namespace XMLRecords
