#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// Plain value records in which the model keeps what it reads from the router.
// Every field has an initialiser, so designated initialisers may leave fields out (-Wextra).

struct LiveCall
{
    enum class Direction { Incoming, Outgoing };
    struct Phase
    {
        enum class Kind { Ringing, Dialing, Connected, Ended };
        Kind kind = Kind::Ringing;
        bool missed = false; // meaningful for Ended only
        static Phase ringing() { return {Kind::Ringing, false}; }
        static Phase dialing() { return {Kind::Dialing, false}; }
        static Phase connected() { return {Kind::Connected, false}; }
        static Phase ended(bool missed) { return {Kind::Ended, missed}; }
        bool operator==(const Phase& other) const
        {
            return kind == other.kind && (kind != Kind::Ended || missed == other.missed);
        }
    };

    QString id{};
    Direction direction = Direction::Incoming;
    QString number{};
    std::optional<QString> name{};
    std::optional<QByteArray> image{};
    std::optional<QString> location{};
    QString ownNumber{};
    Phase phase;
    QDateTime start = QDateTime::currentDateTime();
    std::optional<QDateTime> connectedAt{};

    QString displayName() const;
    bool operator==(const LiveCall&) const = default;
};

struct CallEntry
{
    enum class Kind { Incoming, Missed, Outgoing, Rejected, Other };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::Other;
    QString name{};
    QString number{};
    QString date{};
    QString duration{};

    // The router's texts decide, not the id: a reloaded list that says the same keeps the
    // entries (and ids) already shown.
    bool operator==(const CallEntry& other) const
    {
        return kind == other.kind && name == other.name && number == other.number && date == other.date &&
               duration == other.duration;
    }
};

struct TAMMessage
{
    int tam = 0;
    int index = 0;
    QString name{};
    QString number{};
    QString date{};
    QString duration{};
    QString path{};
    bool isNew = false;

    QString id() const { return QString::number(tam) + u'-' + QString::number(index); }
    bool operator==(const TAMMessage&) const = default;
};

struct NetHost
{
    QString mac{};
    QString ip{};
    QString name{};
    bool active = false;
    QString iface{};
    bool guest = false;

    QString id() const { return mac.isEmpty() ? ip : mac; }
    bool operator==(const NetHost&) const = default;
};

struct WLANInfo
{
    int id = 0;
    QString ssid{};
    bool enabled = false;
    QString band{};
    bool isGuest = false;

    bool operator==(const WLANInfo&) const = default;
};

struct SmartDevice
{
    QString ain{};
    QString name{};
    QString product{};
    bool present = false;
    std::optional<QString> switchState{};
    std::optional<double> power{};
    std::optional<double> energy{};
    std::optional<double> temperature{};
    std::optional<double> hkrIs{};
    std::optional<double> hkrSet{};

    QString id() const { return ain; }
    bool operator==(const SmartDevice&) const = default;
};

struct Outage
{
    QDateTime start{};
    std::optional<QDateTime> end{};

    QDateTime id() const { return start; }
    bool operator==(const Outage&) const = default;

    // The stored form: a JSON array of {"start": s, "end": e} with dates as seconds since
    // 1 January 2001 UTC. Decoding fails as a whole on any malformed element.
    static QByteArray encodeList(const QList<Outage>& outages);
    static std::optional<QList<Outage>> decodeList(const QByteArray& json);
};

struct RateSample
{
    QUuid id = QUuid::createUuid();
    QDateTime date{};
    double down = 0;
    double up = 0;
};

struct DayTraffic
{
    QString day{};
    QDateTime date{};
    double rx = 0;
    double tx = 0;

    const QString& id() const { return day; }
};
