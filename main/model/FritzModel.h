#pragma once

#include "model/RecordingPlayer.h"
#include "model/Records.h"
#include "model/TrafficCounter.h"
#include "router/CallMonitor.h"
#include "router/Keychain.h"
#include "router/TR064Error.h"
#include "router/XMLRecords.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

class CallPopupController;
class Confirmer;
struct ListSource;
class KeychainWatch;
class QTimer;
class Notifier;
class TR064Client;

// The one observable object of the process: the user's settings, everything the views show
// about the router, the live calls, and the objects that reach the router.
// Lives on the GUI thread; every published change is announced by the signal of its area,
// every setting by `Settings::changed`.
// Operations are spread over one source file per feature area.
class FritzModel : public QObject
{
    Q_OBJECT
public:
    explicit FritzModel(QObject* parent = nullptr);
    ~FritzModel() override;

    static FritzModel& shared();
    // Set once by the screenshot mode: the password reads a fixed placeholder.
    static bool sampleMode;

    // ---- Settings: stored at once under their own name, absent key = default; announced by
    // `Settings::changed`, not by the area signals.
    // Kept in `Settings`, as are the model's other stored values.
    static QVariant setting(const QString& key, const QVariant& fallback = {});
    static void setSetting(const QString& key, const QVariant& value);
    // The router's usual name in the home network: the address while none is set.
    static QString defaultHost();
    QString host() const;
    void setHost(const QString& value);
    QString user() const;
    void setUser(const QString& value);
    bool popupIncoming() const;
    void setPopupIncoming(bool value);
    bool popupOutgoing() const;
    void setPopupOutgoing(bool value);
    bool notifyInternet() const;
    void setNotifyInternet(bool value);
    bool showRateInMenuBar() const;
    void setShowRateInMenuBar(bool value);
    bool useMacContacts() const;
    void setUseMacContacts(bool value);
    QString dialPhone() const;
    void setDialPhone(const QString& value);
    bool dndManual() const;
    void setDndManual(bool value);
    bool dndScheduled() const;
    void setDndScheduled(bool value);
    int dndFrom() const;
    void setDndFrom(int value);
    int dndTo() const;
    void setDndTo(int value);
    bool notifyNewDevices() const;
    void setNotifyNewDevices(bool value);
    bool notifyTAM() const;
    void setNotifyTAM(bool value);
    bool notifyUpdate() const;
    void setNotifyUpdate(bool value);
    int monthlyLimitGB() const;
    void setMonthlyLimitGB(int value);

    // ---- The router password, kept in the secret service only (FritzModelPassword.cpp). The
    // model keeps the store's last answer, which every view shares, so none of them waits on the
    // store; it is read again when the store tells of a change, after a save, and a while after a
    // read the service did not answer.
    // Empty while none is stored or the store has not answered.
    QString password() const;
    bool hasPassword() const { return !password().isEmpty(); }
    // Takes effect at once; the store is written in the background, then read back. A value the
    // store refuses stays in use until the program ends; passwordStored() tells which it was.
    void setPassword(const QString& value);
    // Asks the store, once a write under way is done; with Keychain::Unlock::ask a locked keyring
    // may ask the user. Sends the store nothing in sample mode.
    QCoro::Task<> readPassword(Keychain::Unlock unlock);
    // The user opened the menu: a stored password that is locked away is asked for once more,
    // unless the program has a password to use.
    void unlockPassword();
    // The password in use is one the store refused to take.
    bool passwordUnsaved() const { return m_passwordUnsaved; }

    // ---- Published state.
    const QString& modelName() const { return m_modelName; }
    void setModelName(QString v) { publish(m_modelName, std::move(v), &FritzModel::deviceChanged); }
    const QString& firmware() const { return m_firmware; }
    void setFirmware(QString v) { publish(m_firmware, std::move(v), &FritzModel::deviceChanged); }
    std::optional<bool> reachable() const { return m_reachable; }
    void setReachable(std::optional<bool> v) { publish(m_reachable, v, &FritzModel::internetChanged); }
    std::optional<bool> online() const { return m_online; }
    void setOnlineState(std::optional<bool> v) { publish(m_online, v, &FritzModel::internetChanged); }
    const QString& connectionStatus() const { return m_connectionStatus; }
    void setConnectionStatus(QString v)
    {
        publish(m_connectionStatus, std::move(v), &FritzModel::internetChanged);
    }
    qint64 uptime() const { return m_uptime; }
    void setUptime(qint64 v) { publish(m_uptime, v, &FritzModel::internetChanged); }
    const QString& externalIP() const { return m_externalIP; }
    void setExternalIP(QString v) { publish(m_externalIP, std::move(v), &FritzModel::internetChanged); }
    const QString& accessType() const { return m_accessType; }
    void setAccessType(QString v) { publish(m_accessType, std::move(v), &FritzModel::internetChanged); }
    double downRate() const { return m_downRate; }
    void setDownRate(double v) { publish(m_downRate, v, &FritzModel::internetChanged); }
    double upRate() const { return m_upRate; }
    void setUpRate(double v) { publish(m_upRate, v, &FritzModel::internetChanged); }
    double maxDown() const { return m_maxDown; }
    void setMaxDown(double v) { publish(m_maxDown, v, &FritzModel::internetChanged); }
    double maxUp() const { return m_maxUp; }
    void setMaxUp(double v) { publish(m_maxUp, v, &FritzModel::internetChanged); }
    double totalRecv() const { return m_totalRecv; }
    void setTotalRecv(double v) { publish(m_totalRecv, v, &FritzModel::internetChanged); }
    double totalSent() const { return m_totalSent; }
    void setTotalSent(double v) { publish(m_totalSent, v, &FritzModel::internetChanged); }
    const QList<RateSample>& rateHistory() const { return m_rateHistory; }
    void setRateHistory(QList<RateSample> v)
    {
        publish(m_rateHistory, std::move(v), &FritzModel::historyChanged);
    }
    const TrafficCounter& traffic() const { return m_traffic; }
    void setTraffic(TrafficCounter v) { publish(m_traffic, std::move(v), &FritzModel::historyChanged); }
    const QList<Outage>& outages() const { return m_outages; }
    void setOutages(QList<Outage> v) { publish(m_outages, std::move(v), &FritzModel::outagesChanged); }
    const std::optional<QString>& authError() const { return m_authError; }
    void setAuthError(std::optional<QString> v)
    {
        publish(m_authError, std::move(v), &FritzModel::accessChanged);
    }
    const QList<CallEntry>& recentCalls() const { return m_recentCalls; }
    void setRecentCalls(QList<CallEntry> v)
    {
        publish(m_recentCalls, std::move(v), &FritzModel::callListChanged);
    }
    const QList<TAMMessage>& tamMessages() const { return m_tamMessages; }
    void setTamMessages(QList<TAMMessage> v)
    {
        publish(m_tamMessages, std::move(v), &FritzModel::tamChanged);
    }
    const std::optional<QString>& playingID() const { return m_playingID; }
    void setPlayingID(std::optional<QString> v)
    {
        publish(m_playingID, std::move(v), &FritzModel::tamChanged);
    }
    const QStringList& phones() const { return m_phones; }
    void setPhones(QStringList v) { publish(m_phones, std::move(v), &FritzModel::phonesChanged); }
    const QList<NetHost>& hosts() const { return m_hosts; }
    void setHosts(QList<NetHost> v) { publish(m_hosts, std::move(v), &FritzModel::hostsChanged); }
    const QSet<QString>& watched() const { return m_watched; }
    void setWatched(QSet<QString> v) { publish(m_watched, std::move(v), &FritzModel::hostsChanged); }
    const QList<WLANInfo>& wlans() const { return m_wlans; }
    void setWlans(QList<WLANInfo> v) { publish(m_wlans, std::move(v), &FritzModel::wlansChanged); }
    const QList<SmartDevice>& smartDevices() const { return m_smartDevices; }
    void setSmartDevices(QList<SmartDevice> v)
    {
        publish(m_smartDevices, std::move(v), &FritzModel::smartHomeChanged);
    }
    const std::optional<QString>& updateVersion() const { return m_updateVersion; }
    void setUpdateVersion(std::optional<QString> v)
    {
        publish(m_updateVersion, std::move(v), &FritzModel::deviceChanged);
    }
    const QStringList& deviceLog() const { return m_deviceLog; }
    void setDeviceLog(QStringList v) { publish(m_deviceLog, std::move(v), &FritzModel::deviceLogChanged); }
    const std::optional<QString>& busy() const { return m_busy; }
    void setBusy(std::optional<QString> v) { publish(m_busy, std::move(v), &FritzModel::activityChanged); }
    const std::optional<QString>& lastMessage() const { return m_lastMessage; }
    void setLastMessage(std::optional<QString> v)
    {
        publish(m_lastMessage, std::move(v), &FritzModel::activityChanged);
    }
    const QHash<QString, LiveCall>& liveCalls() const { return m_liveCalls; }
    void setLiveCalls(QHash<QString, LiveCall> v)
    {
        publish(m_liveCalls, std::move(v), &FritzModel::liveCallsChanged);
    }
    const std::optional<QString>& activeCallID() const { return m_activeCallID; }
    void setActiveCallID(std::optional<QString> v)
    {
        publish(m_activeCallID, std::move(v), &FritzModel::liveCallsChanged);
    }
    const CallMonitor::State& monitorState() const { return m_monitorState; }
    void setMonitorState(CallMonitor::State v)
    {
        publish(m_monitorState, std::move(v), &FritzModel::monitorStateChanged);
    }

    // ---- Derived values, computed on every read.
    std::optional<LiveCall> activeCall() const;
    bool isRinging() const;
    int activeDevices() const;
    int newTAMCount() const;

    // ---- Start, restart and the poll loop (FritzModelPoll.cpp).
    struct PollPlan
    {
        bool hosts = false;
        bool authenticated = false;
        bool firmware = false;
        bool operator==(const PollPlan&) const = default;
    };
    // Which loaders a poll cycle runs besides the internet poll.
    static PollPlan pollPlan(qint64 tick, bool hasCredentials);
    // One cycle: the internet status, then the loaders the plan names.
    QCoro::Task<> pollCycle(PollPlan plan);
    void start();
    void restart();
    // True once the description has been read; until then the poll loop asks again each cycle.
    QCoro::Task<bool> loadDeviceInfo();
    QCoro::Task<> pollAuthenticated();
    void refreshNow();
    using Action = std::function<QCoro::Task<TR064Result<void>>()>;
    void perform(const QString& label, Action action);
    void flash(const QString& text);
    int wlanCount() const { return m_wlanCount; }
    void setWlanCount(int count) { m_wlanCount = count; }
    CallPopupController& popup() const { return *m_popup; }
    // A client for the current host, user and password, as restart() makes it.
    std::shared_ptr<TR064Client> newClient() const;
    // The self-test's client: replaces the current one without starting the poll loop.
    void useClient(std::shared_ptr<TR064Client> client);
    // Who answers the questions before disruptive actions: the user interface hands in its
    // dialog at start; until then a QueuedConfirmer refuses every question.
    void setConfirmer(std::shared_ptr<Confirmer> confirmer);
    const QHash<QString, QString>& phonebook() const { return m_phonebook; }

    // ---- Internet status and outages (FritzModelInternet.cpp).
    QCoro::Task<> pollInternet();
    void setOnline(bool on);
    void clearOutages();

    // ---- Notifications (FritzModelNotify.cpp).
    void notify(const QString& title, const QString& body, const QString& id,
                const std::optional<QString>& category = std::nullopt,
                const QHash<QString, QString>& userInfo = {});
    void notifyOnce(const QString& key, const QString& title, const QString& body);

    // ---- Call events and live calls (FritzModelCalls.cpp).
    void handleMonitorLine(const QString& line);
    bool isDND() const;
    void simulateCall();
    void dismissPopup();

    // ---- Phone book, call list, phones, dialing (FritzModelPhonebook.cpp).
    QCoro::Task<> loadPhonebook();
    QCoro::Task<TR064Result<void>> loadCallList();
    QCoro::Task<> loadPhones();
    void dial(const QString& number);
    void hangup();
    static QString normalize(const QString& number);
    std::optional<QString> lookup(const QString& number) const;
    // Name and location from what is at hand, without waiting for the address book.
    void enrich(LiveCall& call) const;

    // ---- Answering machine (FritzModelTAM.cpp).
    struct TAMAudio
    {
        std::unique_ptr<RecordingPlayer> player;
        int variant = 0;
        qint64 bytes = 0;
    };
    QCoro::Task<> loadTAM();
    void playTAM(const TAMMessage& message);
    QCoro::Task<TR064Result<TAMAudio>> tamAudio(const TAMMessage& message);
    void markTAM(const TAMMessage& message);
    void deleteTAM(const TAMMessage& message);

    // ---- Home network (FritzModelHosts.cpp).
    QCoro::Task<> pollHosts();
    void toggleWatch(const NetHost& host);
    void wake(const NetHost& host);

    // ---- WLANs (FritzModelWLAN.cpp).
    struct WLANQR
    {
        QImage image;
        QString ssid;
        QString password;
    };
    QCoro::Task<> loadWLANs();
    void setWLAN(const WLANInfo& wlan, bool on);
    QCoro::Task<TR064Result<WLANQR>> wlanQR(const WLANInfo& wlan);

    // ---- Smart home (FritzModelSmartHome.cpp).
    QCoro::Task<> loadSmartHome();
    void setSwitch(const SmartDevice& device, bool on);
    void setHeating(const SmartDevice& device, double value);

    // ---- Firmware, data limit, event log, reconnect, reboot (FritzModelMaintenance.cpp).
    QCoro::Task<> checkFirmware();
    void checkVolumeLimit();
    void loadDeviceLog();
    void reconnect();
    void reboot();

signals:
    // One signal per area of published state, so a view redraws only what its area changed.
    void internetChanged(); // reachability, link state, address, rates, line speeds, totals
    void historyChanged();  // rate history, traffic counter
    void outagesChanged();
    void deviceChanged();   // model name, firmware, offered update
    void activityChanged(); // busy label, flashed message
    void accessChanged();   // password, authentication error
    void monitorStateChanged();
    void liveCallsChanged(); // live calls and the active one
    void callListChanged();
    void phonesChanged();
    void tamChanged();   // messages, the one playing
    void hostsChanged(); // hosts, watch list
    void wlansChanged();
    void smartHomeChanged();
    void deviceLogChanged();
    // The first poll cycle after a restart has ended: `reachable` and `authError` now speak of
    // the new connection.
    void restartSettled();
    // The writes of setPassword() have ended: whether the store holds the newest value.
    void passwordStored(bool stored);

protected:
    // Ties an awaiting loader to the connection group it started with: false once the model
    // is gone or a restart has replaced the client, so an old answer never lands.
    class Epoch
    {
    public:
        explicit operator bool() const { return m_model && m_model->m_generation == m_generation; }

    private:
        friend class FritzModel;
        Epoch(FritzModel* model, quint64 generation) : m_model(model), m_generation(generation) {}
        QPointer<FritzModel> m_model;
        quint64 m_generation;
    };
    Epoch epoch() { return Epoch(this, m_generation); }

    // The current client, shared with every coroutine that awaits one of its requests,
    // so it outlives them after a restart.
    std::shared_ptr<TR064Client> client() const { return m_client; }

private:
    using Signal = void (FritzModel::*)();
    template <class T> void publish(T& field, T value, Signal announce)
    {
        if constexpr (std::equality_comparable<T>) {
            if (field == value)
                return;
        }
        field = std::move(value);
        emit(this->*announce)();
    }

    QCoro::Task<> pollLoop(quint64 generation);
    void setUpPasswordStore();
    // Hears of changes in the store from the first read on.
    void followPasswordStore();
    // Whether a locked keyring is worth asking the user to unlock.
    bool unlockWanted() const;
    QCoro::Task<> startWithPassword();
    // Writes what setPassword() left to store, one write at a time, the newest value last.
    QCoro::Task<> storePasswords();
    // The store's answer of the read or write numbered `ticket`; false for an answer older than
    // the one taken last, which is dropped.
    bool answerPassword(quint64 ticket, const QString& value);
    void recheckPassword();
    // A read the service did not answer is tried again, each time after twice the wait.
    void retryPasswordLater();
    // What the address book adds to a live call once it has been read, and the card's photo,
    // both fetched off the GUI thread. A ring notice posted without the name is replaced.
    QCoro::Task<> completeCaller(LiveCall call, bool noticed);
    void noticeRing(const LiveCall& call);
    // A notice under `category` ("MISSED", "TAM") that offers to call back, as long as the number
    // can be dialled; its action dials what click-to-dial would.
    void notifyWithCallBack(const QString& title, const QString& body, const QString& id,
                            const QString& category, const QString& number);
    // Ends a live call as its DISCONNECT line does and removes it after a while.
    void endCall(const QString& id);
    // The call monitor's connection is gone, and with it the DISCONNECT lines of its calls.
    void dropCarriedCalls();
    // Takes the calls off the screen at once; another call becomes the active one if need be.
    void removeCalls(const std::function<bool(const LiveCall&)>& gone);
    bool confirm(const QString& title, const QString& text, const QString& button);
    // The way to a router list that the loaders share (FritzModelLists.cpp): the action that names
    // the document, its download, its records read off the GUI thread. Fails as a request fails;
    // nothing when the answer names no document or the client changed meanwhile.
    QCoro::Task<TR064Result<std::optional<QList<XMLRecords::Record>>>> fetchList(ListSource source);

    // Published state.
    QString m_modelName = QStringLiteral("FRITZ!Box");
    QString m_firmware;
    std::optional<bool> m_reachable;
    std::optional<bool> m_online;
    QString m_connectionStatus;
    qint64 m_uptime = 0;
    QString m_externalIP;
    QString m_accessType;
    double m_downRate = 0;
    double m_upRate = 0;
    double m_maxDown = 0;
    double m_maxUp = 0;
    double m_totalRecv = 0;
    double m_totalSent = 0;
    QList<RateSample> m_rateHistory;
    TrafficCounter m_traffic;
    QList<Outage> m_outages;
    std::optional<QString> m_authError;
    QList<CallEntry> m_recentCalls;
    QList<TAMMessage> m_tamMessages;
    std::optional<QString> m_playingID;
    QStringList m_phones;
    QList<NetHost> m_hosts;
    QSet<QString> m_watched;
    QList<WLANInfo> m_wlans;
    QList<SmartDevice> m_smartDevices;
    std::optional<QString> m_updateVersion;
    QStringList m_deviceLog;
    std::optional<QString> m_busy;
    std::optional<QString> m_lastMessage;
    QHash<QString, LiveCall> m_liveCalls;
    std::optional<QString> m_activeCallID;
    CallMonitor::State m_monitorState = CallMonitor::State::stopped();

    // Private state.
    std::shared_ptr<TR064Client> m_client;
    CallMonitor* m_monitor = nullptr;
    quint64 m_generation = 0;     // counts restarts; the poll loop of an older one stops
    quint64 m_readingsSent = 0;   // counter requests of the internet poll, numbered
    quint64 m_readingApplied = 0; // the newest of them that fed the traffic counter
    QHash<QString, QString> m_phonebook;
    std::optional<QDateTime> m_phonebookLoaded;
    std::optional<QSet<QString>> m_seenTAM;
    std::shared_ptr<RecordingPlayer> m_player;
    CallPopupController* m_popup;
    Notifier* m_notifier;
    KeychainWatch* m_keychainWatch = nullptr;
    std::optional<QString> m_password;        // the store's last answer; none before its first
    quint64 m_passwordTickets = 0;            // numbers the reads and writes in the order they began
    quint64 m_passwordAnswered = 0;           // the ticket of the answer taken last
    std::optional<QString> m_passwordToStore; // the newest value not yet being written
    bool m_passwordWriting = false;           // reads wait for it
    bool m_passwordRecheck = false;           // a read for changes heard is due
    bool m_passwordLocked = false;            // the last read found it in a locked keyring
    bool m_unlockAsking = false;              // a read that may ask the user is under way
    bool m_passwordUnsaved = false;           // the store refused the last write: reads don't replace it
    QTimer* m_passwordRetry = nullptr;
    std::chrono::milliseconds m_passwordRetryDelay{};
    int m_wlanCount = 0;
    std::shared_ptr<Confirmer> m_confirmer;
};
