#include "model/FritzModel.h"
#include "model/NoticeText.h"
#include "model/RouterText.h"
#include "router/TR064Client.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype maxRateSamples = 100;
constexpr qsizetype maxOutages = 100;

// The whole text as a number; router text that is no finite number counts as missing. Read
// as the C locale reads numbers, but without QLocale, which cost more than the rest of a poll.
std::optional<double> decimal(const XMLLeaves::Map& answer, const QString& key)
{
    const QByteArray text = answer.value(key).trimmed().toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(text.cbegin(), text.cend(), value);
    if (error != std::errc() || end != text.cend() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// What a poll asks about the internet connection, in this order.
QList<TR064Action> internetQuestions()
{
    return {{TR064Services::wanCommonInterface, u"GetAddonInfos"_s},
            {TR064Services::wanIPStatus, u"GetStatusInfo"_s},
            {TR064Services::wanIPStatus, u"GetExternalIPAddress"_s}};
}

void storeOutages(const QList<Outage>& outages)
{
    FritzModel::setSetting(u"outages"_s, Outage::encodeList(outages));
}

void markUnreachable(FritzModel& model)
{
    model.setReachable(false);
    model.setDownRate(0);
    model.setUpRate(0);
}
} // namespace

QCoro::Task<> FritzModel::pollInternet()
{
    const std::shared_ptr<TR064Client> client = m_client;
    if (!client)
        co_return;
    const Epoch alive = epoch();

    const quint64 reading = ++m_readingsSent;
    // The three answers come back together, so a poll wakes this thread once, not three times.
    const QList<TR064Result<XMLLeaves::Map>> answers = co_await client->soapInTurn(internetQuestions());
    if (!alive)
        co_return;
    // Each answer up to the first failure is used; the failure marks the router unreachable.
    const auto answer = [&](qsizetype i) {
        return i < answers.size() && answers[i] ? &*answers[i] : nullptr;
    };
    const XMLLeaves::Map* addon = answer(0);
    if (!addon) {
        markUnreachable(*this);
        co_return;
    }
    setDownRate(decimal(*addon, u"NewByteReceiveRate"_s).value_or(0) * 8);
    setUpRate(decimal(*addon, u"NewByteSendRate"_s).value_or(0) * 8);
    if (const auto value = decimal(*addon, u"NewX_AVM_DE_Layer1DownstreamMaxBitRate64"_s))
        setMaxDown(*value);
    if (const auto value = decimal(*addon, u"NewX_AVM_DE_Layer1UpstreamMaxBitRate64"_s))
        setMaxUp(*value);
    setTotalRecv(decimal(*addon, u"NewX_AVM_DE_TotalBytesReceived64"_s).value_or(0));
    setTotalSent(decimal(*addon, u"NewX_AVM_DE_TotalBytesSent64"_s).value_or(0));
    if (const auto type = addon->constFind(u"NewX_AVM_DE_WANAccessType"_s); type != addon->cend())
        setAccessType(*type);
    const QDateTime now = QDateTime::currentDateTime();
    // A refresh during a cycle may get its answer first; the older counters arriving after it
    // would read as a router restart and book the whole counter again.
    if (reading > m_readingApplied) {
        m_readingApplied = reading;
        m_traffic.update(m_totalRecv, m_totalSent, now);
    }
    checkVolumeLimit();
    // In UTC: the chart reads each sample's time every poll, and a local time costs a time zone
    // lookup per read.
    m_rateHistory.append(
        RateSample{.date = QDateTime::currentDateTimeUtc(), .down = m_downRate, .up = m_upRate});
    if (m_rateHistory.size() > maxRateSamples)
        m_rateHistory.remove(0, m_rateHistory.size() - maxRateSamples);
    emit historyChanged();

    const XMLLeaves::Map* status = answer(1);
    if (!status) {
        markUnreachable(*this);
        co_return;
    }
    setConnectionStatus(status->value(u"NewConnectionStatus"_s));
    bool ok = false;
    const qint64 uptime = status->value(u"NewUptime"_s).toLongLong(&ok);
    setUptime(ok ? uptime : 0);

    const XMLLeaves::Map* address = answer(2);
    if (!address) {
        markUnreachable(*this);
        co_return;
    }
    setExternalIP(address->value(u"NewExternalIPAddress"_s));
    setReachable(true);
    setOnline(m_connectionStatus == u"Connected"_s);
}

void FritzModel::setOnline(bool on)
{
    if (m_online && *m_online != on) {
        const QDateTime now = QDateTime::currentDateTime();
        if (!on) {
            m_outages.prepend(Outage{.start = now, .end = std::nullopt});
        } else if (const auto open = std::ranges::find_if(m_outages, [](const Outage& o) { return !o.end; });
                   open != m_outages.end()) {
            open->end = now;
        }
        if (m_outages.size() > maxOutages)
            m_outages.resize(maxOutages);
        emit outagesChanged();
        storeOutages(m_outages);
        if (notifyInternet()) {
            if (on)
                notify(u"Internet wieder verbunden"_s,
                       NoticeText::around(u"Externe IP: ", RouterText::inNotice(m_externalIP)),
                       u"internet"_s);
            else
                notify(u"Internetverbindung getrennt"_s, RouterText::inNotice(m_modelName), u"internet"_s);
        }
    }
    setOnlineState(on);
}

void FritzModel::clearOutages()
{
    const qsizetype removed = m_outages.removeIf([](const Outage& outage) { return outage.end.has_value(); });
    if (removed > 0)
        emit outagesChanged();
    storeOutages(m_outages);
}
