/*
 * Answering-machine messages for the model. loadTAM lists the messages of each shown machine and
 * notifies about new ones, and tamAudio finds a download URL whose bytes load as audio. playTAM
 * toggles playback, markTAM marks a message read and deleteTAM deletes one after a question.
 * m_seenTAM holds the ids already known, so only messages that appear after the first load raise
 * notices; m_player and m_playingID hold the one recording that is playing.
 */
#include "model/AudioPlayback.h"
#include "model/FritzModel.h"
#include "model/ListSource.h"
#include "model/NoticeText.h"
#include "model/RouterText.h"
#include "router/TR064Client.h"
#include "router/XMLRecords.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Extra time after a recording's duration before its playing mark is cleared.
constexpr auto playbackGrace = 500ms;

TR064Client::Arguments messageArguments(const TAMMessage& message)
{
    // The machine index and the message index together address one message.
    return {{u"NewIndex"_s, QString::number(message.tam)},
            {u"NewMessageIndex"_s, QString::number(message.index)}};
}

ListSource messageList(int tam)
{
    return {TR064Services::tam,
            u"GetMessageList"_s,
            {{u"NewIndex"_s, QString::number(tam)}},
            u"NewURL"_s,
            u"Message"_s};
}

// Absent or non-numeric text gives nullopt: "2" gives 2, "x" gives nothing.
std::optional<int> integer(const std::optional<QString>& text)
{
    bool ok = false;
    const int value = text ? text->toInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

// The download URLs the router's firmware versions offer for a recording, in the order tried.
QStringList recordingCandidates(const QString& base, const QString& web, const QString& path,
                                const QString& sid)
{
    // The path is percent-encoded but keeps slashes and tildes; the session id is encoded in full.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(path, "/", "~"));
    const QString session = QString::fromLatin1(QUrl::toPercentEncoding(sid));
    QStringList urls;
    // A path that is already a download.lua URL is first tried as is on the base and web URLs,
    // giving five candidates instead of three.
    if (path.startsWith(u"/download.lua"))
        urls << base + path + u"&sid="_s + session << web + path + u"&sid="_s + session;
    urls << base + u"/download.lua?path="_s + encoded + u"&sid="_s + session
         << web + u"/lua/photo.lua?sid="_s + session + u"&myabfile="_s + encoded
         << web + u"/cgi-bin/luacgi_notimeout?sid="_s + session + u"&script=/lua/photo.lua&myabfile="_s +
                encoded;
    return urls;
}

} // namespace

QCoro::Task<> FritzModel::loadTAM()
{
    const auto router = client();
    const Epoch current = epoch();
    if (!router)
        co_return;
    const auto list = co_await router->soap(TR064Services::tam, u"GetList"_s);
    // A restart, a failed call or an answer without the list leaves the messages unchanged.
    if (!current || !list || !list->contains(u"NewTAMList"_s))
        co_return;

    QList<TAMMessage> messages;
    for (const XMLRecords::Record& item :
         XMLRecords::parse(list->value(u"NewTAMList"_s).toUtf8(), u"Item"_s)) {
        // Machines whose Display is "0" are skipped; an item without Display is not.
        if (XMLRecords::first(item, u"Display"_s) == u"0"_s)
            continue;
        const std::optional<int> tam = integer(XMLRecords::first(item, u"Index"_s));
        // Items without a numeric index are skipped.
        if (!tam)
            continue;
        const auto records = co_await fetchList(messageList(*tam));
        if (!current)
            co_return;
        // A machine whose list fails is skipped, so its messages are missing from the new list.
        if (!records || !*records)
            continue;
        for (const XMLRecords::Record& record : **records) {
            const auto text = [&record](const QString& key) {
                return XMLRecords::first(record, key).value_or(QString());
            };
            TAMMessage message;
            message.tam = *tam;
            // A missing or non-numeric index becomes 0.
            message.index = integer(XMLRecords::first(record, u"Index"_s)).value_or(0);
            message.number = text(u"Number"_s);
            message.name = XMLRecords::first(record, u"Name"_s)
                               .or_else([&] { return lookup(message.number); })
                               .value_or(QString());
            message.date = text(u"Date"_s);
            message.duration = text(u"Duration"_s);
            message.path = text(u"Path"_s);
            // Only exactly "1" counts as new.
            message.isNew = text(u"New"_s) == u"1";
            messages.append(std::move(message));
        }
    }

    // No notices on the first load after a restart (m_seenTAM empty), when they are turned off, or
    // in do-not-disturb.
    if (m_seenTAM && notifyTAM() && !isDND()) {
        for (const TAMMessage& message : std::as_const(messages)) {
            // Only a new message whose id was not seen before notifies, so each one notifies once.
            if (!message.isNew || m_seenTAM->contains(message.id()))
                continue;
            notifyWithCallBack(
                u"Neue Nachricht auf dem Anrufbeantworter"_s,
                NoticeText::joined({NoticeText::firstShown({message.name, message.number}, u"Unbekannt"_s),
                                    NoticeText::around({}, RouterText::inNotice(message.duration), u" Min")},
                                   u" · "),
                u"tam-"_s + message.id(), u"TAM"_s, message.number);
        }
    }
    // Ids pile up: ids of messages no longer listed stay in the set.
    QSet<QString> seen = m_seenTAM.value_or(QSet<QString>());
    for (const TAMMessage& message : std::as_const(messages))
        seen.insert(message.id());
    m_seenTAM = std::move(seen);
    setTamMessages(std::move(messages));
}

QCoro::Task<TR064Result<FritzModel::TAMAudio>> FritzModel::tamAudio(const TAMMessage& message)
{
    const auto router = client();
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    // Copied before the first await, since the referenced message may not outlive it.
    const TAMMessage wanted = message;
    // Every candidate URL carries the session id.
    const auto sid = co_await router->sid();
    if (!sid)
        co_return std::unexpected(sid.error());

    // Holds the last failure, a fetch error or audio that would not load; with no candidates it
    // stays a bad response.
    TR064Error last = TR064Error::badResponse();
    const QStringList candidates =
        recordingCandidates(router->baseURL(), router->webURL(), wanted.path, *sid);
    for (qsizetype variant = 0; variant < candidates.size(); ++variant) {
        const auto bytes = co_await router->fetch(candidates[variant]);
        if (!bytes) {
            last = bytes.error();
            continue;
        }
        AudioPlayback* playback = AudioPlayback::instance();
        if (!playback)
            co_return std::unexpected(TR064Error::badResponse());
        // The player comes back with the index of the candidate that worked and the byte count.
        if (std::unique_ptr<RecordingPlayer> player = co_await playback->load(*bytes))
            co_return TAMAudio{std::move(player), int(variant), bytes->size()};
        // Bytes that do not load as audio move on to the next candidate.
        last = TR064Error::badResponse();
    }
    co_return std::unexpected(last);
}

void FritzModel::playTAM(const TAMMessage& message)
{
    // Playing the message that is playing stops it.
    if (m_playingID == message.id()) {
        if (m_player)
            m_player->stop();
        setPlayingID(std::nullopt);
        return;
    }
    auto play = [](QPointer<FritzModel> model, TAMMessage message) -> QCoro::Task<TR064Result<void>> {
        auto audio = co_await model->tamAudio(message);
        if (!audio)
            co_return std::unexpected(audio.error());
        // The model may have gone during the fetch.
        if (!model)
            co_return TR064Result<void>{};
        // One recording at a time: the one playing before stops, so the toggle can always silence it.
        if (model->m_player)
            model->m_player->stop();
        // m_player shares ownership of the player; the timer below keeps only a weak pointer.
        const std::shared_ptr<RecordingPlayer> player = std::move(audio->player);
        model->m_player = player;
        player->play();
        model->setPlayingID(message.id());
        // A new message that is played gets marked read.
        if (message.isNew)
            model->markTAM(message);
        const auto length = player->duration() + playbackGrace;
        QTimer::singleShot(length, model, [model, weak = std::weak_ptr(player), id = message.id()] {
            // Clears the mark only if this player is still current and this message is still
            // marked; a later play keeps its own mark.
            if (!weak.expired() && weak.lock() == model->m_player && model->playingID() == id)
                model->setPlayingID(std::nullopt);
        });
        co_return TR064Result<void>{};
    };
    perform(u"Abspielen"_s, [play, model = QPointer(this), message] { return play(model, message); });
}

void FritzModel::markTAM(const TAMMessage& message)
{
    auto mark = [](QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                   TAMMessage message) -> QCoro::Task<> {
        if (router) {
            TR064Client::Arguments arguments = messageArguments(message);
            arguments.insert(u"NewMarkedAsRead"_s, u"1"_s);
            // The answer is ignored: the local flag is cleared even when the call failed or there
            // was no client.
            co_await router->soap(TR064Services::tam, u"MarkMessage"_s, arguments);
        }
        if (!model)
            co_return;
        // Changes a copy and sets it back, so the change goes through the setter; a message that
        // is no longer listed is left alone.
        auto messages = model->tamMessages();
        const auto found = std::find(messages.begin(), messages.end(), message);
        if (found == messages.end())
            co_return;
        found->isNew = false;
        model->setTamMessages(std::move(messages));
    };
    mark(this, client(), message);
}

void FritzModel::deleteTAM(const TAMMessage& asked)
{
    // The question runs an event loop in which a poll may replace the row passed in.
    const TAMMessage message = asked;
    // The name fills the question, or the number when the name is empty.
    const QString caller = message.name.isEmpty() ? message.number : message.name;
    if (!confirm(u"Nachricht löschen?"_s,
                 u"Die Nachricht von "_s + caller +
                     u" wird auf der FRITZ!Box gelöscht. Das kann nicht rückgängig gemacht werden."_s,
                 u"Löschen"_s))
        return;
    auto remove = [](QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                     TAMMessage message) -> QCoro::Task<TR064Result<void>> {
        if (!router)
            co_return std::unexpected(TR064Error::noCredentials());
        const auto answer =
            co_await router->soap(TR064Services::tam, u"DeleteMessage"_s, messageArguments(message));
        if (!answer)
            co_return std::unexpected(answer.error());
        // The list is reloaded from the router instead of the row being removed locally.
        if (model)
            co_await model->loadTAM();
        co_return TR064Result<void>{};
    };
    perform(u"Löschen"_s, [remove, model = QPointer(this), router = client(), message] {
        return remove(model, router, message);
    });
}
