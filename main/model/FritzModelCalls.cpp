/*
 * Turns the router's call-monitor lines into live call records, with the notices and popup that go
 * with them. handleMonitorLine parses each line. RING and CALL add a record keyed by connection id
 * and make it the active call, CONNECT marks a stored call connected, and any other event for a
 * stored id goes to endCall. endCall marks the call ended and schedules its removal through
 * removeCalls, which reassigns or clears the active id and hides the popup when none is left.
 * completeCaller runs after a new call when the address book is used, adding a name and photo only
 * while the same call, matched by id and start, is still stored.
 */
#include "model/CallEvent.h"
#include "model/CallPopupController.h"
#include "model/DoNotDisturb.h"
#include "model/FritzModel.h"
#include "model/MacContacts.h"
#include "model/NoticeText.h"
#include "model/RouterText.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroFuture>
#include <QRandomGenerator>
#include <QTime>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

const QString testCaller = u"030 2345678"_s;
const QString testOwnNumber = u"987654"_s;

// Builds the ring notice body from two lines. The first shows the number only when a name exists,
// joined with the location by a middle dot. The second names the own number that was called.
QString ringBody(const LiveCall& call)
{
    using NoticeText::joined;
    const QString number = call.name ? RouterText::inNotice(call.number) : QString();
    return joined({joined({number, call.location.value_or(QString())}, u" · "),
                   NoticeText::around(u"an ", RouterText::inNotice(call.ownNumber))},
                  u"\n");
}

// Shows the caller as name with the number in brackets when a name survives cleaning. Otherwise it
// shows the number, or a fixed unknown-number text, followed by the location after a middle dot.
QString missedBody(const LiveCall& call)
{
    const QString name = call.name ? RouterText::inNotice(*call.name) : QString();
    const QString number = RouterText::inNotice(call.number);
    QString caller;
    if (!name.isEmpty())
        caller = name + NoticeText::around(u" (", number, u")");
    else
        caller = number.isEmpty() ? u"Unbekannte Nummer"_s : number;
    return NoticeText::joined({caller, call.location.value_or(QString())}, u" · ");
}

} // namespace

// Manual mode always wins; otherwise the schedule window is checked against minutes since
// midnight, so 22:30 gives 22*60+30 = 1350.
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

    // RING is incoming and CALL outgoing; both build a fresh record that replaces any stored under
    // the same id and becomes the active call.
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
        // Do-not-disturb suppresses the ring notice and the popup, but the record is still stored
        // and the contact lookup still runs.
        const bool quiet = isDND();
        const bool noticed = incoming && !quiet;
        if (noticed)
            noticeRing(call);
        if (useMacContacts())
            completeCaller(call, noticed);
        if (quiet)
            return;
        if (incoming ? popupIncoming() : popupOutgoing())
            popup().show(*this);
        return;
    }

    // Events for ids never seen, such as calls already under way before monitoring began, are
    // ignored.
    if (!m_liveCalls.contains(id))
        return;
    if (event->kind == CallEvent::Kind::Connect) {
        auto calls = liveCalls();
        LiveCall& call = calls[id];
        call.phase = LiveCall::Phase::connected();
        call.connectedAt = QDateTime::currentDateTime();
        setLiveCalls(std::move(calls));
        return;
    }
    // Any remaining event kind for a stored call ends it.
    endCall(id);
}

void FritzModel::dropCarriedCalls()
{
    // Their DISCONNECT lines never come and whether they go on is unknown: they leave the screen
    // without claiming an end, and calls that did end keep their last moments.
    removeCalls([](const LiveCall& call) { return call.phase.kind != LiveCall::Phase::Kind::Ended; });
}

// If the active call was removed, the first remaining key becomes active, or none; with no active
// call the popup is hidden even when nothing was removed.
void FritzModel::removeCalls(const std::function<bool(const LiveCall&)>& gone)
{
    auto calls = liveCalls();
    if (calls.removeIf([&gone](const auto& entry) { return gone(entry.value()); }) > 0) {
        const std::optional<QString> active = activeCallID();
        setLiveCalls(calls);
        if (active && !calls.contains(*active))
            setActiveCallID(calls.isEmpty() ? std::nullopt : std::optional(calls.cbegin().key()));
    }
    if (!activeCallID())
        popup().hide();
}

void FritzModel::endCall(const QString& id)
{
    auto calls = liveCalls();
    LiveCall& call = calls[id];
    // Only an incoming call that never connected counts as missed; outgoing calls never do.
    const bool missed = call.direction == LiveCall::Direction::Incoming && !call.connectedAt;
    call.phase = LiveCall::Phase::ended(missed);
    // Copied before the map is moved away so the notice and the timer lambda keep the final state.
    const LiveCall ended = call;
    setLiveCalls(std::move(calls));
    if (missed) {
        notifyWithCallBack(u"Verpasster Anruf"_s, missedBody(ended), u"call-"_s + id, u"MISSED"_s,
                           ended.number);
    }

    const CallDelays& delays = CallDelays::current();
    // Missed and otherwise ended calls stay visible for separate configured delays; after removal
    // a poll follows when credentials are set.
    QTimer::singleShot(missed ? delays.missed : delays.ended, this, [this, ended] {
        // Connection ids are reused by the router: a new call under the same id stays.
        removeCalls(
            [&ended](const LiveCall& call) { return call.id == ended.id && call.start == ended.start; });
        if (const auto router = client(); router && router->hasCredentials())
            pollAuthenticated();
    });
}

void FritzModel::noticeRing(const LiveCall& call)
{
    // A name or number that cleaning leaves empty names no one.
    const QString caller =
        NoticeText::firstShown({call.name.value_or(QString()), call.number}, u"Unbekannte Nummer"_s);
    notify(u"📞 Anruf von "_s + caller, ringBody(call), u"call-"_s + call.id);
}

// Takes the call by value so it survives suspensions; update writes only to the stored record with
// the same id and start, and refreshes the local copy from it.
QCoro::Task<> FritzModel::completeCaller(LiveCall call, bool noticed)
{
    const QPointer<FritzModel> alive(this);
    // The same call still live, not a later one under the reused connection id.
    const auto update = [this, &call](auto change) {
        auto calls = liveCalls();
        const auto stored = calls.find(call.id);
        if (stored == calls.end() || stored->start != call.start)
            return false;
        change(*stored);
        call = *stored;
        setLiveCalls(std::move(calls));
        return true;
    };
    // The address book publishes cards as it reads them: the caller is named once theirs is in.
    const bool reading = !MacContacts::whenRead().isFinished();
    for (QFuture<void> published = MacContacts::whenUpdated(); reading && !published.isFinished();
         published = MacContacts::whenUpdated()) {
        co_await published;
        if (!alive)
            co_return;
        LiveCall named = call;
        named.name.reset();
        enrich(named);
        if (named.name != call.name && update([&named](LiveCall& live) { live.name = named.name; }) &&
            noticed && call.phase == LiveCall::Phase::ringing())
            noticeRing(call);
    }
    // The photo is read on a worker thread; the model may be gone when it returns, hence the alive
    // check.
    const std::optional<QByteArray> photo = co_await QtConcurrent::run(&MacContacts::photo, call.number);
    if (alive && photo)
        update([&photo](LiveCall& live) { live.image = photo; });
}

void FritzModel::simulateCall()
{
    // Ids run from test100 to test999, since bounded excludes its upper limit.
    const QString id = u"test"_s + QString::number(QRandomGenerator::global()->bounded(100, 1000));
    QString number = testCaller;
    // Uses the number of the first recent call that is not outgoing, falling back to the fixed
    // test caller.
    for (const CallEntry& entry : recentCalls()) {
        if (entry.kind != CallEntry::Kind::Outgoing && !entry.number.isEmpty()) {
            number = entry.number;
            break;
        }
    }
    // The router's text must not add fields to the synthetic line.
    number.remove(u';');
    // A synthetic RING goes through the normal parser and a DISCONNECT follows after the test ring
    // delay, so the simulated call never connects and ends as missed.
    handleMonitorLine(u"14.11.26 12:00:00;RING;"_s + id + u';' + number + u';' + testOwnNumber + u";SIP0;"_s);
    QTimer::singleShot(CallDelays::current().testCallRings, this,
                       [this, id] { handleMonitorLine(u"14.11.26 12:00:06;DISCONNECT;"_s + id + u";0;"_s); });
}

void FritzModel::dismissPopup()
{
    popup().hide();
}
