#include "model/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

QString LiveCall::displayName() const
{
    if (name)
        return *name;
    if (!number.isEmpty())
        return number;
    return QStringLiteral("Unbekannte Nummer");
}

namespace {

// Stored dates count seconds from 1 January 2001 00:00:00 UTC, the reference date of the
// stored form written by earlier builds.
const qint64 referenceMSecs = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
// Keeps decoding inside the range QDateTime can hold; nothing real lies beyond a few centuries.
constexpr double maxStoredSeconds = 1e11;

QJsonValue encodeDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceMSecs) / 1000.0;
}

std::optional<QDateTime> decodeDate(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::abs(seconds) > maxStoredSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(referenceMSecs + std::llround(seconds * 1000.0));
}

} // namespace

QByteArray Outage::encodeList(const QList<Outage>& outages)
{
    QJsonArray list;
    for (const Outage& outage : outages) {
        QJsonObject object{{QStringLiteral("start"), encodeDate(outage.start)}};
        if (outage.end)
            object.insert(QStringLiteral("end"), encodeDate(*outage.end));
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<QList<Outage>> Outage::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    // An unreadable element costs only itself: the list is written back with the next change.
    QList<Outage> outages;
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        const std::optional<QDateTime> start = decodeDate(object.value(QStringLiteral("start")));
        if (!start)
            continue;
        Outage outage{*start, std::nullopt};
        const QJsonValue end = object.value(QStringLiteral("end"));
        if (!end.isUndefined() && !end.isNull()) {
            outage.end = decodeDate(end);
            if (!outage.end)
                continue;
        }
        outages.append(outage);
    }
    return outages;
}
