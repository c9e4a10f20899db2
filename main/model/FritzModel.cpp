/*
 * Builds the shared model and holds its settings accessors and derived counts. The constructor
 * sets up the password store and loads the stored watch list and outages. It starts with a
 * QueuedConfirmer until setConfirmer() hands in the real one. Each setting getter reads Settings
 * anew with the fallback given here, and each setter writes through at once, so the model caches
 * no setting. The derived values scan the published list or hash on every call.
 */
#include "model/FritzModel.h"

#include "model/CallPopupController.h"
#include "model/Notifier.h"
#include "model/QueuedConfirmer.h"
#include "model/Settings.h"

#include <QCoreApplication>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Equals 1439. dndFrom and dndTo pass 0..1439 to wholeNumber as their allowed range.
constexpr int lastMinute = 24 * 60 - 1; // of a day, for the do-not-disturb times

// The watch list as stored; the settings file cannot tell a one-element list from a text.
QSet<QString> storedWatchList()
{
    const QVariant stored = FritzModel::setting(u"watchedMACs"_s);
    QStringList macs;
    // A one-element list may come back as a plain string. An empty string yields an empty set, not
    // a set holding "".
    if (stored.typeId() == QMetaType::QStringList)
        macs = stored.toStringList();
    else if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        macs = {stored.toString()};
    // Repeated MACs collapse into one entry.
    return QSet<QString>(macs.begin(), macs.end());
}
} // namespace

bool FritzModel::sampleMode = false;

FritzModel::FritzModel(QObject* parent)
    : QObject(parent), m_popup(new CallPopupController(this)), m_notifier(new Notifier(this)),
      m_confirmer(std::make_shared<QueuedConfirmer>())
{
    setUpPasswordStore();
    m_watched = storedWatchList();
    // When decodeList gives none, the outage list stays empty.
    if (auto outages = Outage::decodeList(Settings::shared().json(u"outages"_s)))
        m_outages = std::move(*outages);
}

FritzModel::~FritzModel() = default;

FritzModel& FritzModel::shared()
{
    // A function-local static, so the lambda runs once even under concurrent first calls. The
    // model is never deleted here.
    static FritzModel* const instance = [] {
        auto* model = new FritzModel;
        // Whoever touches it first, its timers, tasks and children belong to the GUI thread.
        if (const QCoreApplication* app = QCoreApplication::instance())
            model->moveToThread(app->thread());
        return model;
    }();
    return *instance;
}

void FritzModel::setConfirmer(std::shared_ptr<Confirmer> confirmer)
{
    // The previous confirmer is released here, unless a confirm() under way still holds its own
    // copy.
    m_confirmer = std::move(confirmer);
}

bool FritzModel::confirm(const QString& title, const QString& text, const QString& button)
{
    // Held for the whole question: a dialog's event loop may run a replacement of the confirmer.
    const std::shared_ptr<Confirmer> confirmer = m_confirmer;
    return confirmer->ask(title, text, button);
}

QVariant FritzModel::setting(const QString& key, const QVariant& fallback)
{
    return Settings::shared().value(key, fallback);
}

void FritzModel::setSetting(const QString& key, const QVariant& value)
{
    Settings::shared().setValue(key, value);
}

QString FritzModel::defaultHost()
{
    return u"fritz.box"_s;
}

// clang-format off
QString FritzModel::host() const { return setting(u"host"_s, defaultHost()).toString(); }
void FritzModel::setHost(const QString& value) { setSetting(u"host"_s, value); }
QString FritzModel::user() const { return setting(u"user"_s, QString()).toString(); }
void FritzModel::setUser(const QString& value) { setSetting(u"user"_s, value); }
bool FritzModel::popupIncoming() const { return setting(u"popupIncoming"_s, true).toBool(); }
void FritzModel::setPopupIncoming(bool value) { setSetting(u"popupIncoming"_s, value); }
bool FritzModel::popupOutgoing() const { return setting(u"popupOutgoing"_s, false).toBool(); }
void FritzModel::setPopupOutgoing(bool value) { setSetting(u"popupOutgoing"_s, value); }
bool FritzModel::notifyInternet() const { return setting(u"notifyInternet"_s, true).toBool(); }
void FritzModel::setNotifyInternet(bool value) { setSetting(u"notifyInternet"_s, value); }
bool FritzModel::showRateInMenuBar() const { return setting(u"showRateInMenuBar"_s, false).toBool(); }
void FritzModel::setShowRateInMenuBar(bool value) { setSetting(u"showRateInMenuBar"_s, value); }
bool FritzModel::useMacContacts() const { return setting(u"useMacContacts"_s, true).toBool(); }
void FritzModel::setUseMacContacts(bool value) { setSetting(u"useMacContacts"_s, value); }
QString FritzModel::dialPhone() const { return setting(u"dialPhone"_s, QString()).toString(); }
void FritzModel::setDialPhone(const QString& value) { setSetting(u"dialPhone"_s, value); }
bool FritzModel::dndManual() const { return setting(u"dndManual"_s, false).toBool(); }
void FritzModel::setDndManual(bool value) { setSetting(u"dndManual"_s, value); }
bool FritzModel::dndScheduled() const { return setting(u"dndScheduled"_s, false).toBool(); }
void FritzModel::setDndScheduled(bool value) { setSetting(u"dndScheduled"_s, value); }
// The defaults are 1320 (22:00) for dndFrom and 420 (07:00) for dndTo. Since the end lies before
// the start, DoNotDisturb::inWindow treats the default window as passing midnight.
int FritzModel::dndFrom() const { return Settings::shared().wholeNumber(u"dndFrom"_s, 1320, 0, lastMinute); }
void FritzModel::setDndFrom(int value) { setSetting(u"dndFrom"_s, value); }
int FritzModel::dndTo() const { return Settings::shared().wholeNumber(u"dndTo"_s, 420, 0, lastMinute); }
void FritzModel::setDndTo(int value) { setSetting(u"dndTo"_s, value); }
bool FritzModel::notifyNewDevices() const { return setting(u"notifyNewDevices"_s, true).toBool(); }
void FritzModel::setNotifyNewDevices(bool value) { setSetting(u"notifyNewDevices"_s, value); }
bool FritzModel::notifyTAM() const { return setting(u"notifyTAM"_s, true).toBool(); }
void FritzModel::setNotifyTAM(bool value) { setSetting(u"notifyTAM"_s, value); }
bool FritzModel::notifyUpdate() const { return setting(u"notifyUpdate"_s, true).toBool(); }
void FritzModel::setNotifyUpdate(bool value) { setSetting(u"notifyUpdate"_s, value); }
// Read with fallback 0 and the range 0 to 5000.
int FritzModel::monthlyLimitGB() const { return Settings::shared().wholeNumber(u"monthlyLimitGB"_s, 0, 0, 5000); }
void FritzModel::setMonthlyLimitGB(int value) { setSetting(u"monthlyLimitGB"_s, value); }
// clang-format on

std::optional<LiveCall> FritzModel::activeCall() const
{
    // Both the ID and its entry must exist. An ID whose call has already left m_liveCalls reads as
    // no active call.
    if (!m_activeCallID)
        return std::nullopt;
    const auto call = m_liveCalls.constFind(*m_activeCallID);
    if (call == m_liveCalls.cend())
        return std::nullopt;
    // Returns a copy, which does not follow later changes to the hash.
    return *call;
}

bool FritzModel::isRinging() const
{
    // False when there are no live calls.
    return std::ranges::any_of(m_liveCalls,
                               [](const LiveCall& call) { return call.phase == LiveCall::Phase::ringing(); });
}

int FritzModel::activeDevices() const
{
    // Counts the hosts for which NetHost::active holds, using a member projection.
    return int(std::ranges::count_if(m_hosts, &NetHost::active));
}

int FritzModel::newTAMCount() const
{
    // Counts the messages for which TAMMessage::isNew holds. An empty list gives 0.
    return int(std::ranges::count_if(m_tamMessages, &TAMMessage::isNew));
}
