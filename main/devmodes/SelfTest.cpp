/*
 * Runs a fixed sequence of router queries through the shared model and prints one formatted line
 * per result to standard output. Report formats each name and value through SelfTestFormat and
 * flushes after every line. okOrFailure() turns a TR064Result into either the failure text or a
 * text built from its value. Each step awaits the previous one, so the lines come in a fixed
 * order, and steps that need data, such as a message or a guest WLAN, are skipped when it is
 * absent.
 */
#include "devmodes/SelfTest.h"

#include "devmodes/SelfTestFormat.h"
#include "model/FritzModel.h"
#include "model/NumberInfo.h"
#include "router/TR064Client.h"

#include <QTextStream>
#include <algorithm>
#include <concepts>
#include <cstdio>

namespace {

class Report
{
public:
    Report() : m_out(stdout) {}

    // Flushing after each line makes it visible while later awaited steps are still running.
    void operator()(const QString& name, const QString& value)
    {
        m_out << SelfTestFormat::line(name, value);
        m_out.flush();
    }
    template <std::integral T> void operator()(const QString& name, T value)
    {
        // bool counts as integral, so it is caught here before QString::number would print 1 or 0.
        if constexpr (std::is_same_v<T, bool>)
            (*this)(name, value ? QStringLiteral("true") : QStringLiteral("false"));
        else
            (*this)(name, QString::number(value));
    }

private:
    QTextStream m_out;
};

template <class T, class F> QString okOrFailure(const TR064Result<T>& result, F&& value)
{
    if (!result)
        return SelfTestFormat::failure(result.error());
    // For a void result the callback takes no argument and only builds the success text.
    if constexpr (std::is_void_v<T>)
        return value();
    else
        return value(*result);
}

// One number of each kind of origin: a city, a mobile, a foreign country, a premium service.
const QStringList sampleNumbers = {QStringLiteral("030 1234567"), QStringLiteral("+49 170 1234567"),
                                   QStringLiteral("+43 1 5123456"), QStringLiteral("0900 1234567")};

} // namespace

QCoro::Task<> SelfTest::run()
{
    FritzModel& model = FritzModel::shared();
    // The password is read before the client is made, and the client is put into use on the model
    // before any load step.
    co_await model.readPassword(Keychain::Unlock::ask);
    const auto client = model.newClient();
    model.useClient(client);
    Report report;

    report(QStringLiteral("host"), model.host());
    report(QStringLiteral("credentials"), client->hasCredentials());

    co_await model.loadDeviceInfo();
    report(QStringLiteral("model"), model.modelName());
    report(QStringLiteral("wlanServices"), model.wlanCount());

    const auto sid = co_await client->sid();
    report(QStringLiteral("sidLogin"), okOrFailure(sid, [](const QString&) { return QStringLiteral("ok"); }));

    const auto calls = co_await model.loadCallList();
    report(QStringLiteral("callList"),
           okOrFailure(calls, [&model] { return QString::number(model.recentCalls().size()); }));

    co_await model.loadPhonebook();
    report(QStringLiteral("phonebookNumbers"), model.phonebook().size());
    co_await model.loadPhones();
    report(QStringLiteral("phones"), model.phones().size());

    co_await model.loadTAM();
    report(QStringLiteral("tamMessages"), model.tamMessages().size());
    report(QStringLiteral("tamNew"), model.newTAMCount());
    if (!model.tamMessages().isEmpty()) {
        const TAMMessage first = model.tamMessages().first();
        // Only the first message's audio is fetched; the duration cast truncates, so 32.9 s prints
        // as dur=32s.
        const auto audio = co_await model.tamAudio(first);
        report(QStringLiteral("tamAudio"), okOrFailure(audio, [](const FritzModel::TAMAudio& a) {
                   return QStringLiteral("ok variant=%1 bytes=%2 dur=%3s")
                       .arg(a.variant)
                       .arg(a.bytes)
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(a.player->duration()).count());
               }));
    }

    co_await model.pollHosts();
    report(QStringLiteral("hosts"), model.hosts().size());
    report(QStringLiteral("hostsActive"), model.activeDevices());

    co_await model.loadWLANs();
    QStringList wlans;
    for (const WLANInfo& wlan : model.wlans())
        wlans << SelfTestFormat::wlan(wlan);
    report(QStringLiteral("wlans"), SelfTestFormat::list(wlans));
    // Only the first WLAN flagged as guest gets its QR code requested.
    const auto guest = std::ranges::find_if(model.wlans(), &WLANInfo::isGuest);
    if (guest != model.wlans().end()) {
        const WLANInfo wlan = *guest;
        const auto qr = co_await model.wlanQR(wlan);
        report(QStringLiteral("guestQR"),
               okOrFailure(qr, [](const FritzModel::WLANQR&) { return QStringLiteral("ok"); }));
    }

    co_await model.loadSmartHome();
    QStringList devices;
    for (const SmartDevice& device : model.smartDevices())
        devices << SelfTestFormat::smartDevice(device);
    report(QStringLiteral("smartDevices"), SelfTestFormat::list(devices));

    const auto info = co_await client->soap(TR064Services::userInterface, QStringLiteral("GetInfo"));
    report(QStringLiteral("updateAvailable"),
           info ? info->value(QStringLiteral("NewUpgradeAvailable"), QStringLiteral("?"))
                : QStringLiteral("FEHLER"));

    const auto log = co_await client->soap(TR064Services::deviceInfo, QStringLiteral("GetDeviceLog"));
    // The line count is the number of pieces split at newlines, so an empty log counts as 1. On
    // failure the line is named deviceLog instead.
    if (log)
        report(QStringLiteral("deviceLogLines"),
               log->value(QStringLiteral("NewDeviceLog")).split(u'\n').size());
    else
        report(QStringLiteral("deviceLog"), SelfTestFormat::failure(log.error()));

    QStringList labels;
    for (const QString& number : sampleNumbers)
        labels << NumberInfo::describe(number).value_or(QStringLiteral("-"));
    report(QStringLiteral("numberInfo"), SelfTestFormat::list(labels));
}
