#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// Flattens a whole document into local element name -> trimmed text; the first non-empty
// text of a name wins. Never fails: a parse error keeps what was read before it.
namespace XMLLeaves {
using Map = QHash<QString, QString>;
Map parse(QByteArrayView xml);
} // namespace XMLLeaves
