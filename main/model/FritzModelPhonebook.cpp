/*
 * Phonebook, recent calls, phone list, dialling and hang-up for the model. loadPhonebook merges
 * every router phonebook into a hash from normalized number to name. lookup and enrich check that
 * hash before the optional system contacts, and loadCallList names calls from the router record or
 * from lookup. Loads check their epoch after every await and drop results from before a restart.
 */
#include "model/FritzModel.h"
#include "model/ListSource.h"
#include "model/MacContacts.h"
#include "model/ModelActions.h"
#include "model/NumberInfo.h"
#include "model/PhoneNumber.h"
#include "model/PhonebookRules.h"
#include "router/TR064Client.h"
#include "router/XMLRecords.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Upper bound on the phone ports asked for; loadPhones stops sooner at the first empty name.
constexpr int maxPhones = 12;
// The router is asked for this many calls, and no answer makes the list longer.
constexpr int callListSize = 20;

ListSource phonebookList(const QString& id)
{
    return {TR064Services::onTel,
            u"GetPhonebook"_s,
            {{u"NewPhonebookID"_s, id}},
            u"NewPhonebookURL"_s,
            u"contact"_s};
}

ListSource callList()
{
    // Both the URL query and the record limit given to the parser are set to callListSize.
    ListSource source{TR064Services::onTel, u"GetCallList"_s, {}, u"NewCallListURL"_s, u"Call"_s};
    source.query = u"&max="_s + QString::number(callListSize);
    source.limit = callListSize;
    return source;
}

// Router type codes map onto kinds, and some codes share a kind; any other code, an empty one
// included, gives Other.
CallEntry::Kind callKind(const QString& type)
{
    if (type == u"1" || type == u"9")
        return CallEntry::Kind::Incoming;
    if (type == u"2")
        return CallEntry::Kind::Missed;
    if (type == u"3" || type == u"11")
        return CallEntry::Kind::Outgoing;
    if (type == u"10")
        return CallEntry::Kind::Rejected;
    return CallEntry::Kind::Other;
}

QCoro::Task<TR064Result<void>> dialNumber(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                                          QString phone, QString number)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    // An empty phone skips the config call; a failed config call stops before dialling.
    if (!phone.isEmpty()) {
        const TR064Client::Arguments setting{{u"NewX_AVM-DE_PhoneName"_s, phone}};
        const auto set = co_await router->soap(TR064Services::voip, u"X_AVM-DE_DialSetConfig"_s, setting);
        if (!set)
            co_return std::unexpected(set.error());
    }
    const TR064Client::Arguments dialing{{u"NewX_AVM-DE_PhoneNumber"_s, number}};
    const auto dialed = co_await router->soap(TR064Services::voip, u"X_AVM-DE_DialNumber"_s, dialing);
    if (!dialed)
        co_return std::unexpected(dialed.error());
    // The model may be gone, yet the dial still counts as a success.
    if (model)
        model->flash(u"Telefon klingelt – abheben, dann wird "_s + number + u" gewählt"_s);
    co_return TR064Result<void>{};
}

} // namespace

QString FritzModel::normalize(const QString& number)
{
    return PhoneNumber::normalize(number);
}

std::optional<QString> FritzModel::lookup(const QString& number) const
{
    // An empty number never matches, not even an empty phonebook key.
    if (number.isEmpty())
        return std::nullopt;
    // Keys are normalized numbers, so the query is normalized the same way.
    const auto entry = m_phonebook.constFind(normalize(number));
    if (entry != m_phonebook.cend())
        return *entry;
    // System contacts are searched with the raw number, only on a phonebook miss and only when the
    // setting allows it.
    if (useMacContacts()) {
        if (auto contact = MacContacts::lookup(number))
            return contact->name;
    }
    return std::nullopt;
}

void FritzModel::enrich(LiveCall& call) const
{
    if (call.number.isEmpty())
        return;
    const auto entry = m_phonebook.constFind(normalize(call.number));
    // The name is set anew on every call, so a name from an earlier enrich does not outlive its
    // phonebook entry.
    call.name = entry != m_phonebook.cend() ? std::optional(*entry) : std::nullopt;
    if (!call.name && useMacContacts()) {
        if (auto contact = MacContacts::lookup(call.number))
            call.name = contact->name;
    }
    // The location is filled whether or not a name was found.
    call.location = NumberInfo::describe(call.number);
}

QCoro::Task<> FritzModel::loadPhonebook()
{
    const auto router = client();
    const Epoch current = epoch();
    if (!router)
        co_return;
    const auto list = co_await router->soap(TR064Services::onTel, u"GetPhonebookList"_s);
    if (!current || !list)
        co_return;

    QHash<QString, QString> book;
    // Without a list in the answer the default "0" asks for phonebook 0; ids are separated by
    // commas, so "0,1" fetches two phonebooks.
    const QStringList ids = list->value(u"NewPhonebookList"_s, u"0"_s).split(u',', Qt::SkipEmptyParts);
    for (const QString& piece : ids) {
        const auto contacts = co_await fetchList(phonebookList(piece.trimmed()));
        if (!current)
            co_return;
        // A failed or skipped phonebook is left out, and the others still merge.
        if (!contacts || !*contacts)
            continue;
        // The merge runs on a worker thread; book is moved in and the result comes back, so no
        // copy is shared with the worker.
        book = co_await QtConcurrent::run(PhonebookRules::merge, std::move(book), **contacts);
        if (!current)
            co_return;
    }
    // Replaced only after every id was tried, so lookups use the old book until then; the time
    // drives the ten-minute reload in pollAuthenticated.
    m_phonebook = std::move(book);
    m_phonebookLoaded = QDateTime::currentDateTime();
}

QCoro::Task<TR064Result<void>> FritzModel::loadCallList()
{
    const auto records = co_await fetchList(callList());
    if (!records)
        co_return std::unexpected(records.error());
    // A restart during the fetch, or no URL: success, and the shown list stays.
    if (!*records)
        co_return TR064Result<void>{};

    QList<CallEntry> calls;
    calls.reserve(records->value().size());
    for (const XMLRecords::Record& record : **records) {
        const auto text = [&record](const QString& key) {
            return XMLRecords::first(record, key).value_or(QString());
        };
        CallEntry entry;
        entry.kind = callKind(text(u"Type"_s));
        // The number kept is the other party's: Called for outgoing calls, Caller for all others.
        entry.number = text(entry.kind == CallEntry::Kind::Outgoing ? u"Called"_s : u"Caller"_s);
        // A name from the router wins; otherwise the phonebook or contacts give one, otherwise it
        // stays empty.
        entry.name = XMLRecords::first(record, u"Name"_s)
                         .or_else([&] { return lookup(entry.number); })
                         .value_or(QString());
        entry.date = text(u"Date"_s);
        entry.duration = text(u"Duration"_s);
        calls.append(std::move(entry));
    }
    setRecentCalls(std::move(calls));
    co_return TR064Result<void>{};
}

QCoro::Task<> FritzModel::loadPhones()
{
    const auto router = client();
    const Epoch current = epoch();
    if (!router)
        co_return;
    QStringList names;
    // Indices start at 1; a failed request counts as an empty name and ends the list.
    for (int index = 1; index <= maxPhones; ++index) {
        const TR064Client::Arguments port{{u"NewIndex"_s, QString::number(index)}};
        const auto answer = co_await router->soap(TR064Services::voip, u"X_AVM-DE_GetPhonePort"_s, port);
        if (!current)
            co_return;
        const QString name = answer ? answer->value(u"NewX_AVM-DE_PhoneName"_s) : QString();
        if (name.isEmpty())
            break;
        names.append(name);
    }
    // Set even when empty, so phones removed on the router disappear.
    setPhones(std::move(names));
}

void FritzModel::dial(const QString& number)
{
    // A number with nothing dialable is dropped before any request.
    const QString digits = PhoneNumber::dialable(number);
    if (digits.isEmpty())
        return;
    // dialPhone() is read now, so choosing another phone later does not change this call.
    perform(u"Wählen"_s, [model = QPointer(this), router = client(), phone = dialPhone(), digits] {
        return dialNumber(model, router, phone, digits);
    });
}

void FritzModel::hangup()
{
    perform(u"Auflegen"_s, [model = QPointer(this), router = client()] {
        return ModelActions::call(model, router, TR064Services::voip, u"X_AVM-DE_DialHangup"_s, {}, {});
    });
}
