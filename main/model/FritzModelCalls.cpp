#include "model/CallEvent.h"
#include "model/CallPopupController.h"
#include "model/DoNotDisturb.h"
#include "model/FritzModel.h"
#include "router/TR064Client.h"

#include <QRandomGenerator>
#include <QTime>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString testCaller = u"030 2345678"_s;
const QString testOwnNumber = u"987654"_s;

QString ringBody(const LiveCall& call)
{
    QString body = call.name ? call.number : QString();
    if (call.location) {
        if (!body.isEmpty())
            body += u" · "_s;
        body += *call.location;
    }
    if (!body.isEmpty())
        body += u'\n';
    return body + u"an "_s + call.ownNumber;
}

QString missedBody(const LiveCall& call)
{
    QString body;
    if (call.name)
        body = *call.name + u" ("_s + call.number + u')';
    else
        body = call.number.isEmpty() ? u"Unbekannte Nummer"_s : call.number;
    if (call.location)
        body += u" · "_s + *call.location;
    return body;
}

} // namespace

bool FritzModel::isDND() const
{
    if (dndManual())
        return true;
    if (!dndScheduled())
        return false;
    const QTime now = QTime::currentTime();
    return DoNotDisturb::inWindow(dndFrom(), dndTo(), now.hour() * 60 + now.minute());
}

void FritzModel::handleMonitorLine(const QString& line)
{
    const std::optional<CallEvent> event = CallEvent::parse(line);
    if (!event)
        return;
    const QString& id = event->id;

    if (event->kind == CallEvent::Kind::Ring || event->kind == CallEvent::Kind::Call) {
        const bool incoming = event->kind == CallEvent::Kind::Ring;
        LiveCall call;
        call.id = id;
        call.direction = incoming ? LiveCall::Direction::Incoming : LiveCall::Direction::Outgoing;
        call.number = event->number;
        call.ownNumber = event->ownNumber;
        call.phase = incoming ? LiveCall::Phase::ringing() : LiveCall::Phase::dialing();
        enrich(call);
        auto calls = liveCalls();
        calls.insert(id, call);
        setLiveCalls(std::move(calls));
        setActiveCallID(id);
        if (isDND())
            return;
        if (incoming) {
            notify(u"📞 Anruf von "_s + call.displayName(), ringBody(call), u"call-"_s + id);
            if (popupIncoming())
                popup().show(*this);
        } else if (popupOutgoing()) {
            popup().show(*this);
        }
        return;
    }

    if (!m_liveCalls.contains(id))
        return;
    auto calls = liveCalls();
    LiveCall& call = calls[id];
    if (event->kind == CallEvent::Kind::Connect) {
        call.phase = LiveCall::Phase::connected();
        call.connectedAt = QDateTime::currentDateTime();
        setLiveCalls(std::move(calls));
        return;
    }

    const bool missed = call.direction == LiveCall::Direction::Incoming && !call.connectedAt;
    call.phase = LiveCall::Phase::ended(missed);
    const LiveCall ended = call;
    setLiveCalls(std::move(calls));
    if (missed) {
        notify(u"Verpasster Anruf"_s, missedBody(ended), u"call-"_s + id,
               ended.number.isEmpty() ? std::nullopt : std::optional(u"MISSED"_s),
               {{u"number"_s, ended.number}});
    }

    const CallDelays& delays = CallDelays::current();
    QTimer::singleShot(missed ? delays.missed : delays.ended, this, [this, ended] {
        // Connection ids are reused by the router: a new call under the same id stays.
        auto calls = liveCalls();
        const auto stored = calls.constFind(ended.id);
        if (stored != calls.cend() && stored->start == ended.start) {
            calls.erase(stored);
            setLiveCalls(calls);
            if (activeCallID() == ended.id)
                setActiveCallID(calls.isEmpty() ? std::nullopt : std::optional(calls.cbegin().key()));
        }
        if (!activeCallID())
            popup().hide();
        if (const auto router = client(); router && router->hasCredentials())
            pollAuthenticated();
    });
}

void FritzModel::simulateCall()
{
    const QString id = u"test"_s + QString::number(QRandomGenerator::global()->bounded(100, 1000));
    QString number = testCaller;
    for (const CallEntry& entry : recentCalls()) {
        if (entry.kind != CallEntry::Kind::Outgoing && !entry.number.isEmpty()) {
            number = entry.number;
            break;
        }
    }
    // The router's text must not add fields to the synthetic line.
    number.remove(u';');
    handleMonitorLine(u"14.11.26 12:00:00;RING;"_s + id + u';' + number + u';' + testOwnNumber + u";SIP0;"_s);
    QTimer::singleShot(CallDelays::current().testCallRings, this,
                       [this, id] { handleMonitorLine(u"14.11.26 12:00:06;DISCONNECT;"_s + id + u";0;"_s); });
}

void FritzModel::dismissPopup()
{
    popup().hide();
}
