/*
 * Drives the model's link to the router. restart builds a new client and call monitor, clears
 * every list and starts a poll loop bound to a new generation. The loop reads the device
 * description, then runs a cycle about every three seconds; each tick's plan decides whether
 * hosts, the authenticated lists and the firmware check run. After every await an epoch check
 * stops work from an older generation. User actions go through perform, which shows a busy label
 * and flashes failures.
 */
#include "model/FritzModel.h"
#include "model/MacContacts.h"
#include "model/Notifier.h"
#include "router/TR064Client.h"
#include "router/XMLLeaves.h"
#include "router/XMLRecords.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// What the model keeps of the router's device description.
struct DeviceDescription
{
    QString modelName;
    QString firmware;
    int wlanCount = 0;
};

// Reads the description twice: leaf values give the model and firmware, and service records whose
// serviceType contains WLANConfiguration are counted.
DeviceDescription readDescription(const QByteArray& xml, std::stop_token stop)
{
    const XMLLeaves::Map leaves = XMLLeaves::parse(xml);
    const QList<XMLRecords::Record> services = XMLRecords::parse(xml, u"service"_s, -1, stop);
    return {.modelName = leaves.value(u"modelName"_s),
            .firmware = leaves.value(u"Display"_s),
            .wlanCount = int(std::ranges::count_if(services, [](const XMLRecords::Record& service) {
                const std::optional<QString> type = XMLRecords::first(service, u"serviceType"_s);
                return type && type->contains(u"WLANConfiguration"_s);
            }))};
}

QCoro::Task<> runAction(QPointer<FritzModel> model, QString label, FritzModel::Action action)
{
    model->setBusy(label);
    const TR064Result<void> result = co_await action();
    // After the await the model may be gone; then neither the error nor the busy state is touched.
    if (!model)
        co_return;
    // Failures flash with the label in front, e.g. "Neustart: " followed by the error message;
    // busy is cleared either way.
    if (!result)
        model->flash(label + u": "_s + result.error().message());
    model->setBusy(std::nullopt);
}
} // namespace

FritzModel::PollPlan FritzModel::pollPlan(qint64 tick, bool hasCredentials)
{
    // Without credentials the plan stays empty, and a cycle only polls the internet state.
    if (!hasCredentials)
        return {};
    // With three-second sleeps: hosts every 10 ticks (about 30 s), lists every 20 (about a
    // minute), firmware every 1200 (about an hour); tick 0 matches all three.
    return {.hosts = tick % 10 == 0, .authenticated = tick % 20 == 0, .firmware = tick % 1200 == 0};
}

void FritzModel::start()
{
    m_notifier->listen();
    // Call-back buttons in notifications dial the number sent with them.
    connect(m_notifier, &Notifier::callback, this, &FritzModel::dial);
    if (useMacContacts())
        MacContacts::requestAccess();
    // Not awaited: it reads the password and then calls restart itself.
    startWithPassword();
    if (QCoreApplication::arguments().contains(u"--test-call"_s))
        QTimer::singleShot(2s, this, &FritzModel::simulateCall);
}

std::shared_ptr<TR064Client> FritzModel::newClient() const
{
    // Requests in flight keep an old client; it goes once the last of them has ended.
    return std::shared_ptr<TR064Client>(new TR064Client(host(), user(), password()),
                                        [](TR064Client* client) { client->deleteLater(); });
}

void FritzModel::restart()
{
    // The new generation ends the old loop and turns away queued signals from the old monitor.
    ++m_generation;
    if (m_monitor) {
        // Disconnected before stop, so its last signals do not reach this model.
        m_monitor->disconnect(this);
        m_monitor->stop();
        m_monitor->deleteLater();
        // The DISCONNECT lines of its calls went with it.
        dropCarriedCalls();
    }
    m_client = newClient();

    // Cleared so the next authenticated poll reloads the phonebook; an empty m_seenTAM means the
    // first TAM load posts no notices.
    m_phonebook.clear();
    m_phonebookLoaded.reset();
    m_seenTAM.reset();
    setHosts({});
    setRecentCalls({});
    setTamMessages({});
    setWlans({});
    setSmartDevices({});
    setPhones({});
    setAuthError(std::nullopt);

    m_monitor = new CallMonitor(host(), this);
    // The old monitor's last lines and report may arrive after the restart: only the current one counts.
    connect(
        m_monitor, &CallMonitor::line, this,
        [this, generation = m_generation](const QString& line) {
            if (generation == m_generation)
                handleMonitorLine(line);
        },
        Qt::QueuedConnection);
    connect(
        m_monitor, &CallMonitor::state, this,
        [this, generation = m_generation](const CallMonitor::State& state) {
            if (generation != m_generation)
                return;
            setMonitorState(state);
            // A failed monitor reports no call ends, so the calls it carried are dropped.
            if (state.kind == CallMonitor::State::Kind::Failed)
                dropCarriedCalls();
        },
        Qt::QueuedConnection);
    m_monitor->start();

    // Not awaited; the loop ends by itself once the generation changes.
    pollLoop(m_generation);
}

QCoro::Task<> FritzModel::pollLoop(quint64 generation)
{
    const Epoch alive(this, generation);
    // A router that is not there yet at start gets asked again with every poll.
    bool described = co_await loadDeviceInfo();
    for (qint64 tick = 0; alive; ++tick) {
        // Tick 0 was covered by the load above, so retries begin at tick 1.
        if (!described && tick > 0) {
            described = co_await loadDeviceInfo();
            // The WLANs could not be listed without it.
            if (described && alive && m_client->hasCredentials())
                co_await loadWLANs();
            if (!alive)
                break;
        }
        co_await pollCycle(pollPlan(tick, m_client->hasCredentials()));
        if (!alive)
            break;
        // Emitted once per generation, after its first full cycle.
        if (tick == 0)
            emit restartSettled();
        co_await QCoro::sleepFor(3s);
    }
}

QCoro::Task<> FritzModel::pollCycle(PollPlan plan)
{
    const Epoch alive = epoch();
    // The internet state is polled in every cycle, even with an empty plan.
    co_await pollInternet();
    if (alive && plan.hosts)
        co_await pollHosts();
    if (alive && plan.authenticated)
        co_await pollAuthenticated();
    if (alive && plan.firmware)
        co_await checkFirmware();
}

QCoro::Task<bool> FritzModel::loadDeviceInfo()
{
    const std::shared_ptr<TR064Client> client = m_client;
    if (!client)
        co_return false;
    const Epoch alive = epoch();
    const auto description = co_await client->fetch(client->baseURL() + u"/tr64desc.xml"_s, readDescription);
    if (!alive || !description)
        co_return false;
    if (!description->modelName.isEmpty())
        setModelName(description->modelName);
    if (!description->firmware.isEmpty())
        setFirmware(description->firmware);
    setWlanCount(description->wlanCount);
    co_return true;
}

QCoro::Task<> FritzModel::pollAuthenticated()
{
    const Epoch alive = epoch();
    const QDateTime now = QDateTime::currentDateTime();
    // The phonebook and phones reload when never loaded or older than 600 s; the call list loads
    // every time.
    if (!m_phonebookLoaded || m_phonebookLoaded->secsTo(now) > 600) {
        co_await loadPhonebook();
        if (!alive)
            co_return;
        co_await loadPhones();
        if (!alive)
            co_return;
    }
    const TR064Result<void> calls = co_await loadCallList();
    if (!alive)
        co_return;
    // Only the call list's error becomes the auth error; it also skips TAM, WLANs and smart home
    // for this cycle.
    if (!calls) {
        setAuthError(calls.error().message());
        co_return;
    }
    co_await loadTAM();
    if (alive)
        co_await loadWLANs();
    if (alive)
        co_await loadSmartHome();
    // Reaching the end clears an error that an earlier cycle set.
    if (alive)
        setAuthError(std::nullopt);
}

void FritzModel::refreshNow()
{
    // Without a client or credentials only the internet poll runs; the firmware check is never
    // part of this.
    const bool credentials = m_client && m_client->hasCredentials();
    pollCycle({.hosts = credentials, .authenticated = credentials});
}

void FritzModel::perform(const QString& label, Action action)
{
    runAction(this, label, std::move(action));
}

void FritzModel::flash(const QString& text)
{
    setLastMessage(text);
    // Cleared after four seconds only if no other text replaced it meanwhile.
    QTimer::singleShot(4s, this, [this, text] {
        if (m_lastMessage == text)
            setLastMessage(std::nullopt);
    });
}
