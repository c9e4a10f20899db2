#pragma once

#include "model/Notice.h"
#include "model/Records.h"
#include "router/XMLRecords.h"

#include <QList>
#include <QSet>
#include <QString>

// The rules of the home-network host list, apart from the model so they can be tested alone.
namespace HostRules {

// The records "Item" of the router's host-list document as hosts, in the display order: active
// hosts first, then by lower-cased name in code-point order; ties keep the router's order.
QList<NetHost> read(const QList<XMLRecords::Record>& items);
void sort(QList<NetHost>& hosts);

struct Review
{
    QSet<QString> known;   // every MAC ever seen, this read's included
    QList<Notice> notices; // new devices first, then watched hosts arriving or leaving
};
// Compares a fresh, sorted list with what was known before it. No new-device notice while
// nothing was known yet; presence notices only when both lists hold something.
Review review(const QList<NetHost>& hosts, QSet<QString> known, bool announceNew,
              const QList<NetHost>& previous, const QSet<QString>& watched);

} // namespace HostRules
