/*
 * Drives the answering-machine side of FritzModel against a TelephonyRig, whose fake telephony
 * serves machines, message lists and recordings. It covers listing messages per machine,
 * announcing new ones as notices with a callback action, and fetching recordings through a fixed
 * list of candidate URLs. It also covers playing one recording at a time, marking messages as read
 * and deleting after a confirmation. init() resets notices, do-not-disturb, the confirmer and the
 * fake's failures and recordings before each test. freshStart() restarts the rig so the next
 * loadTAM() counts as the first. QTest runs slots in declaration order, so
 * audioStackLoadsOnFirstUse relies on no earlier test having fetched audio.
 */
#include "model/AudioPlayback.h"
#include "model/QueuedConfirmer.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"
#include "ui/app/ConfirmDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using Page = FakeTelephony::Page;
using Machine = FakeTelephony::Machine;
using Message = FakeTelephony::Message;

namespace {
// Every fake message points at this recording path unless a test sets its own.
const QString recording = u"/data/tam/rec/rec.0.000"_s;
// The same recording wrapped in the router's own download page, as a machine may report it.
const QString downloadPath = u"/download.lua?path="_s + recording;
// Matches the session id in a query so that request logs can be compared with the id masked.
const QRegularExpression sid(u"sid=[^&]*"_s);

// Builds a fake message with the shared recording path; it is new unless isNew says otherwise.
Message message(const QString& index, std::optional<QString> name, const QString& number, bool isNew = true)
{
    Message m;
    m.index = index;
    m.name = std::move(name);
    m.number = number;
    m.path = recording;
    // The comma operator sets isNew first and then returns the finished message.
    return m.isNew = isNew, m;
}

// Maps messages to their "machine-index" ids, so order and membership can be compared as strings.
QStringList ids(const QList<TAMMessage>& messages)
{
    QStringList list;
    for (const TAMMessage& m : messages)
        list.append(m.id());
    return list;
}

// The real players, numbered in the order they were loaded, and what was asked of them.
class WatchedPlayback : public AudioPlayback
{
public:
    explicit WatchedPlayback(AudioPlayback* real) : m_real(real) {}

    // A failed load passes through as a null player. Otherwise the player is wrapped and named by
    // the count of successful loads so far, "1", "2" and so on.
    QCoro::Task<std::unique_ptr<RecordingPlayer>> load(QByteArray bytes) override
    {
        std::unique_ptr<RecordingPlayer> player = co_await m_real->load(std::move(bytes));
        if (!player)
            co_return std::unique_ptr<RecordingPlayer>();
        co_return std::unique_ptr<RecordingPlayer>(
            new Watched(std::move(player), QString::number(++m_loaded), asked));
    }

    // Shared with every wrapped player, so all play and stop requests land in one list in the
    // order they were made.
    const std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();

private:
    class Watched : public RecordingPlayer
    {
    public:
        Watched(std::unique_ptr<RecordingPlayer> real, QString name, std::shared_ptr<QStringList> asked)
            : m_real(std::move(real)), m_name(std::move(name)), m_asked(std::move(asked))
        {}
        // The request is recorded before it reaches the real player.
        void play() override
        {
            m_asked->append(u"play "_s + m_name);
            m_real->play();
        }
        void stop() override
        {
            m_asked->append(u"stop "_s + m_name);
            m_real->stop();
        }
        std::chrono::milliseconds duration() const override { return m_real->duration(); }

    private:
        std::unique_ptr<RecordingPlayer> m_real;
        QString m_name;
        std::shared_ptr<QStringList> m_asked;
    };

    AudioPlayback* m_real;
    // Raised only for non-null players, so names follow successful loads only.
    int m_loaded = 0;
};
} // namespace

// Lets QTest hold a QList<Page> in a data column.
Q_DECLARE_METATYPE(QList<Page>)

class TestTAM : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    NotificationRecorder m_notices;
    TelephonyRig m_rig;
    // The confirmer handed to the model; tests queue its answers, and each question asked is
    // recorded.
    std::shared_ptr<QueuedConfirmer> m_confirmer;
    FritzModel& model() { return *m_rig.model; }
    FakeTelephony& telephony() { return *m_rig.telephony; }

    // The next loadTAM() is the first one after a restart.
    void freshStart()
    {
        // After the restart, the notices from earlier tests are cleared so only this test's
        // notices count.
        QVERIFY(m_rig.restart());
        m_notices.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_notices.isRunning());
        QVERIFY(m_rig.start());
    }

    // Resets per test: notices on, do-not-disturb off, a new confirmer with an empty queue, and no
    // failures or recordings on the fake.
    void init()
    {
        model().setNotifyTAM(true);
        model().setDndManual(false);
        m_confirmer = std::make_shared<QueuedConfirmer>();
        model().setConfirmer(m_confirmer);
        telephony().clearFailures();
        telephony().clearRecordings();
        m_notices.clear();
    }

    // Messages on the router before the first load are never announced; later new ones once.
    void announcements()
    {
        freshStart();
        // Puts "040 5" in the phonebook, so an unnamed message from that number is named "Aus dem
        // Buch" later.
        telephony().setBooks({{{{u"Aus dem Buch"_s, {u"040 5"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());
        telephony().setMachines(
            {{u"0"_s, u"1"_s, {message(u"0"_s, u"Alt"_s, u"0301"_s), message(u"1"_s, {}, u"0302"_s)}}});
        // The first load lists both existing messages without announcing them; a second load of
        // the same list is silent too.
        QCoro::waitFor(model().loadTAM());
        QCOMPARE(ids(model().tamMessages()), (QStringList{u"0-0"_s, u"0-1"_s}));
        QCoro::waitFor(model().loadTAM());
        // A short wait gives any late notice the chance to arrive before the list is checked
        // empty.
        QTest::qWait(200);
        QVERIFY(m_notices.notices().isEmpty());

        // A duration of "2" shows as "2 Min"; messages without one show "1 Min", the fake's
        // default.
        Message anna = message(u"2"_s, u"Anna"_s, u"0301 9"_s);
        anna.duration = u"2"_s;
        // Four messages appear: Anna, one with neither name nor number, one whose number is in the
        // phonebook, and one already read. Only the first three are announced.
        telephony().setMachines({{u"0"_s,
                                  u"1"_s,
                                  {message(u"0"_s, u"Alt"_s, u"0301"_s), message(u"1"_s, {}, u"0302"_s), anna,
                                   message(u"3"_s, {}, {}), message(u"4"_s, {}, u"040 5"_s),
                                   message(u"5"_s, u"Gelesen"_s, u"0303"_s, false)}}});
        QCoro::waitFor(model().loadTAM());
        QVERIFY(m_notices.waitForCount(3));
        // The wait after three notices confirms that no fourth follows.
        QTest::qWait(200);
        QCOMPARE(m_notices.notices().size(), 3);
        const auto notice = [this](int i) { return m_notices.notices()[i]; };
        QCOMPARE(notice(0).summary, u"Neue Nachricht auf dem Anrufbeantworter"_s);
        QCOMPARE(notice(0).body, u"Anna · 2 Min"_s);
        QCOMPARE(notice(0).actions, (QStringList{u"callback"_s, u"Zurückrufen"_s}));
        // A message without a number shows as Unbekannt and gets no callback action.
        QCOMPARE(notice(1).body, u"Unbekannt · 1 Min"_s);
        QVERIFY(notice(1).actions.isEmpty());
        QCOMPARE(notice(2).body, u"Aus dem Buch · 1 Min"_s);
        // Message 4 takes its name from the phonebook, both in the notice and in the list.
        QCOMPARE(model().tamMessages()[4].name, u"Aus dem Buch"_s);

        // Another load of the same list repeats no notice.
        QCoro::waitFor(model().loadTAM());
        QTest::qWait(200);
        QCOMPARE(m_notices.notices().size(), 3);
    }

    // "Zurückrufen" only for a number that can be dialled; it dials what click-to-dial would.
    void calledBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dialled"); // empty: no action
        // The blank is removed before dialling, as click-to-dial would do.
        QTest::newRow("written with a blank") << u"0301 9"_s << u"03019"_s;
        // A replacement character in the number makes it undiallable, so no action is offered.
        QTest::newRow("a character lost on the way") << u"0301\uFFFD9"_s << QString();
        QTest::newRow("nothing to dial") << u"unbekannt"_s << QString();
    }
    void calledBack()
    {
        QFETCH(QString, number);
        QFETCH(QString, dialled);
        freshStart();
        // An empty first load makes the message added next count as new, so it is announced.
        telephony().setMachines({{u"0"_s, u"1"_s, {}}});
        QCoro::waitFor(model().loadTAM());
        telephony().setMachines({{u"0"_s, u"1"_s, {message(u"9"_s, u"Anna"_s, number)}}});
        QCoro::waitFor(model().loadTAM());
        QVERIFY(m_notices.waitForCount(1));
        const NotificationRecorder::Notice notice = m_notices.notices()[0];
        QCOMPARE(notice.body, u"Anna · 1 Min"_s);
        if (dialled.isEmpty()) {
            QVERIFY(notice.actions.isEmpty());
            return;
        }
        const qsizetype before = telephony().actions().size();
        m_notices.invokeAction(notice.id, u"callback"_s);
        // Invoking the callback action adds exactly one telephony action, a dial of the cleaned
        // number.
        QTRY_COMPARE(telephony().actions().size(), before + 1);
        QCOMPARE(telephony().actions().last().arguments.value(u"NewX_AVM-DE_PhoneNumber"_s), dialled);
    }

    // A message seen while announcements were off stays unannounced.
    void silenced_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("dnd");
        QTest::newRow("notices off") << false << false;
        QTest::newRow("do not disturb") << true << true;
    }

    void silenced()
    {
        QFETCH(bool, notify);
        QFETCH(bool, dnd);
        freshStart();
        telephony().setMachines({{u"0"_s, u"1"_s, {}}});
        // The message appears while announcements are off or do-not-disturb is on. The load
        // records it as seen without a notice.
        QCoro::waitFor(model().loadTAM());
        telephony().setMachines({{u"0"_s, u"1"_s, {message(u"0"_s, u"Anna"_s, u"0301"_s)}}});
        model().setNotifyTAM(notify);
        model().setDndManual(dnd);
        QCoro::waitFor(model().loadTAM());
        model().setNotifyTAM(true);
        model().setDndManual(false);
        m_confirmer = std::make_shared<QueuedConfirmer>();
        model().setConfirmer(m_confirmer);
        // With announcements back on, the next load still does not announce it, and the message
        // stays in the list.
        QCoro::waitFor(model().loadTAM());
        QTest::qWait(200);
        QVERIFY(m_notices.notices().isEmpty());
        QCOMPARE(model().tamMessages().size(), 1);
    }

    void machines()
    {
        // A machine whose second field is "0" has its messages skipped.
        Machine hidden{u"0"_s, u"0"_s, {message(u"0"_s, u"Versteckt"_s, u"0301"_s)}};
        // A machine with no value in that field is still read, giving id 1-7.
        Machine undisplayed{u"1"_s, std::nullopt, {message(u"7"_s, u"Ohne Display"_s, u"0302"_s)}};
        // A machine whose list fails, and one with a non-numeric index, are both skipped without
        // stopping the walk.
        Machine failing{u"2"_s, u"1"_s, {message(u"0"_s, u"Kaputt"_s, u"0303"_s)}, true};
        Machine badIndex{u"x"_s, u"1"_s, {message(u"0"_s, u"Ungültig"_s, u"0304"_s)}};
        // The message index "abc" yields message number 0, so the id is 3-0.
        Machine shown{u"3"_s, u"1"_s, {message(u"abc"_s, u"Ohne Index"_s, u"0305"_s, false)}};
        telephony().setMachines({hidden, undisplayed, failing, badIndex, shown});
        QCoro::waitFor(model().loadTAM());
        // Only the undisplayed machine and the shown one contribute messages, in machine order.
        QCOMPARE(ids(model().tamMessages()), (QStringList{u"1-7"_s, u"3-0"_s}));
        const TAMMessage& read = model().tamMessages()[1];
        QCOMPARE(read.name, u"Ohne Index"_s);
        QCOMPARE(read.number, u"0305"_s);
        QCOMPARE(read.path, recording);
        QCOMPARE(read.duration, u"1"_s);
        QVERIFY(!read.isNew);
        // The first message keeps the default new flag; the second was built as already read.
        QVERIFY(model().tamMessages()[0].isNew);

        // When GetList fails, the two messages already listed are kept, even though the fake now
        // lists no machines.
        telephony().failAction(u"GetList"_s);
        telephony().setMachines({});
        QCoro::waitFor(model().loadTAM());
        QCOMPARE(model().tamMessages().size(), 2); // kept
    }

    void audioStackLoadsOnFirstUse()
    {
        // Looks in the process's memory maps for the Qt Multimedia library, to tell whether it has
        // been loaded yet.
        const auto loaded = [] {
            QFile maps(u"/proc/self/maps"_s);
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
        };
        QVERIFY(!loaded()); // nothing has played yet
        telephony().setRecording(Page::Download, recording, FakeTelephony::wav(200));
        TAMMessage message;
        message.path = recording;
        // Fetching one recording is enough to load the audio stack.
        QVERIFY(QCoro::waitFor(model().tamAudio(message)));
        QVERIFY(loaded());
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("path");
        // For a download path the candidates are tried in this order: 0 the TR-064 port's download
        // page, 1 the web port's download page, 2 the TR-064 download page with the whole path
        // encoded, 3 the photo page, 4 the lua cgi page. A plain path tries the download, photo
        // and lua cgi pages as 0, 1 and 2. Each earlier candidate costs one request, so requests
        // is always variant + 1.
        QTest::addColumn<QList<Page>>(
            "pages"); // pages that serve the recording under the file they are asked for
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("requests"); // recording downloads tried
        QTest::newRow("download path, 49000")
            << downloadPath << QList<Page>{Page::Download, Page::Photo} << 0 << 1;
        QTest::newRow("download path, web port") << downloadPath << QList<Page>{Page::WebDownload} << 1 << 2;
        QTest::newRow("download path, photo page") << downloadPath << QList<Page>{Page::Photo} << 3 << 4;
        QTest::newRow("download path, lua cgi") << downloadPath << QList<Page>{Page::LuaCgi} << 4 << 5;
        QTest::newRow("plain path, download")
            << recording << QList<Page>{Page::Download, Page::Photo} << 0 << 1;
        QTest::newRow("plain path, photo page") << recording << QList<Page>{Page::Photo} << 1 << 2;
        QTest::newRow("plain path, lua cgi") << recording << QList<Page>{Page::LuaCgi} << 2 << 3;
    }

    void candidates()
    {
        QFETCH(QString, path);
        QFETCH(QList<Page>, pages);
        QFETCH(int, variant);
        QFETCH(int, requests);
        const QByteArray wav = FakeTelephony::wav(200);
        for (Page page : pages) {
            // The first two candidates name the router's own download path, the others the file itself.
            const bool raw =
                path.startsWith(u"/download.lua"_s) && (page == Page::Download || page == Page::WebDownload);
            // For the download pages of a download path, the fake serves the bare recording path
            // that the download page's query names.
            telephony().setRecording(page, raw ? recording : path, wav);
        }
        TAMMessage message;
        message.path = path;
        // Clears the log so that only this fetch's requests are counted.
        m_rig.router.clearRequests();
        const auto audio = QCoro::waitFor(model().tamAudio(message));
        QVERIFY(audio);
        QCOMPARE(audio->variant, variant);
        QCOMPARE(audio->bytes, qint64(wav.size()));
        QVERIFY(audio->player->duration() > std::chrono::milliseconds(0));
        int downloads = 0;
        for (const FakeRouter::Request& request : m_rig.router.requests())
            downloads += request.query.contains(u"sid="_s) && request.method == "GET" &&
                         !request.path.startsWith(u"/login"_s);
        QCOMPARE(downloads, requests);
    }

    void candidateOrder()
    {
        TAMMessage message;
        // An & inside the file name splits the query for the candidates that send the path raw. No
        // candidate is served, so all five fail.
        message.path = u"/download.lua?path=/data/tam/rec/rec.1&x.000"_s;
        m_rig.router.clearRequests();
        const auto audio = QCoro::waitFor(model().tamAudio(message));
        QVERIFY(!audio);
        // The fetch reports the error of the last candidate tried, not the first.
        QCOMPARE(audio.error(), TR064Error::http(404)); // the last candidate's error
        QStringList asked;
        for (const FakeRouter::Request& request : m_rig.router.requests()) {
            if (request.path.startsWith(u"/login"_s))
                continue;
            // Each request is labelled with its port, and its session id is masked so the list
            // does not depend on the login.
            const QString port = request.port == FakeRouter::Port::Web ? u"web "_s : u"tr064 "_s;
            asked.append(port + request.path + u'?' + QString(request.query).replace(sid, u"sid=S"_s));
        }
        // The whole download path percent-encoded, with ?, = and & written as %3F, %3D and %26.
        const QString encoded = u"/download.lua%3Fpath%3D/data/tam/rec/rec.1%26x.000"_s;
        QCOMPARE(asked,
                 (QStringList{
                     u"tr064 /download.lua?path=/data/tam/rec/rec.1&x.000&sid=S"_s,
                     u"web /download.lua?path=/data/tam/rec/rec.1&x.000&sid=S"_s,
                     u"tr064 /download.lua?path="_s + encoded + u"&sid=S"_s,
                     u"web /lua/photo.lua?sid=S&myabfile="_s + encoded,
                     u"web /cgi-bin/luacgi_notimeout?sid=S&script=/lua/photo.lua&myabfile="_s + encoded,
                 }));
    }

    void refusedBytes()
    {
        // The download page returns HTML instead of audio, so its bytes are refused and the photo
        // page, candidate 1, is used.
        telephony().setRecording(Page::Download, recording, "<html>Keine Berechtigung</html>");
        telephony().setRecording(Page::Photo, recording, FakeTelephony::wav(200));
        TAMMessage message;
        message.path = recording;
        const auto audio = QCoro::waitFor(model().tamAudio(message));
        QVERIFY(audio);
        QCOMPARE(audio->variant, 1);
    }

    void playback()
    {
        // A 300 ms recording attached to a new message.
        telephony().setRecording(Page::Download, recording, FakeTelephony::wav(300));
        telephony().setMachines({{u"0"_s, u"1"_s, {message(u"0"_s, u"Anna"_s, u"0301"_s)}}});
        QCoro::waitFor(model().loadTAM());
        const TAMMessage fresh = model().tamMessages().first();

        // Playing a new message sets the playing marker, clears its new flag and sends MarkMessage
        // with the machine index, the message index and read set to 1.
        model().playTAM(fresh);
        QTRY_COMPARE(model().playingID(), std::optional(u"0-0"_s));
        QTRY_VERIFY(!model().tamMessages().first().isNew);
        QTRY_VERIFY(!telephony().actions().isEmpty() &&
                    telephony().actions().last().name == u"MarkMessage"_s);
        QCOMPARE(telephony().actions().last().arguments,
                 (FakeRouter::Arguments{{u"NewIndex"_s, u"0"_s},
                                        {u"NewMessageIndex"_s, u"0"_s},
                                        {u"NewMarkedAsRead"_s, u"1"_s}}));

        model().playTAM(fresh); // the same message again: stop
        QVERIFY(!model().playingID());

        const qsizetype marks = telephony().actions().size();
        // Playing the message again, now read, sends no further mark.
        model().playTAM(model().tamMessages().first());
        QTRY_COMPARE(model().playingID(), std::optional(u"0-0"_s));
        // The marker goes once the recording's length and half a second have passed.
        QTRY_VERIFY_WITH_TIMEOUT(!model().playingID(), 5000);
        QCOMPARE(telephony().actions().size(), marks); // read already: not marked again
    }

    // One recording at a time: starting another message stops the one playing, so its button
    // can always silence what is heard. The mark stays with the recording that plays when an
    // earlier playback's time runs out, also one of the same message.
    void anotherMessageStopsTheOnePlaying()
    {
        // Two recordings of 300 ms and 2000 ms on messages that are already read, so no mark
        // actions interfere.
        const QString first = u"/data/tam/rec/rec.0.001"_s;
        const QString second = u"/data/tam/rec/rec.0.002"_s;
        telephony().setRecording(Page::Download, first, FakeTelephony::wav(300));
        telephony().setRecording(Page::Download, second, FakeTelephony::wav(2000));
        Message a = message(u"1"_s, u"Anna"_s, u"0301"_s, false);
        Message b = message(u"2"_s, u"Bert"_s, u"0302"_s, false);
        a.path = first;
        b.path = second;
        telephony().setMachines({{u"0"_s, u"1"_s, {a, b}}});
        QCoro::waitFor(model().loadTAM());
        const TAMMessage anna = model().tamMessages().value(0);
        const TAMMessage bert = model().tamMessages().value(1);
        // Replaces the shared playback with the watching wrapper until the guard restores it.
        WatchedPlayback watched(AudioPlayback::instance());
        AudioPlayback::setInstanceForTesting(&watched);
        // Runs even when a check fails, so later tests get the real playback and no marker.
        const auto restore = qScopeGuard([this] {
            AudioPlayback::setInstanceForTesting(nullptr);
            model().setPlayingID(std::nullopt);
        });

        model().playTAM(anna);
        QTRY_COMPARE(model().playingID(), std::optional(anna.id()));
        model().playTAM(bert);
        QTRY_COMPARE(model().playingID(), std::optional(bert.id()));
        // Starting Bert stops Anna's player 1 before his player 2 plays.
        QCOMPARE(*watched.asked, (QStringList{u"play 1"_s, u"stop 1"_s, u"play 2"_s}));
        // Anna's 300 ms plus the half second run out here, yet her timer must not clear Bert's
        // marker.
        QTest::qWait(1000); // Anna's recording and half a second are over
        QCOMPARE(model().playingID(), std::optional(bert.id()));

        // Bert's first playback runs out while his message plays again.
        telephony().setRecording(Page::Download, second, FakeTelephony::wav(10000));
        // Player 3, Anna again, stops player 2 first; player 4, Bert again, then stops player 3.
        model().playTAM(anna);
        QTRY_COMPARE(model().playingID(), std::optional(anna.id()));
        model().playTAM(bert);
        QTRY_COMPARE(model().playingID(), std::optional(bert.id()));
        QCOMPARE(watched.asked->mid(3), (QStringList{u"stop 2"_s, u"play 3"_s, u"stop 3"_s, u"play 4"_s}));
        // Bert's first playback, 2000 ms plus the half second, ends during this wait, yet the
        // marker stays with player 4.
        QTest::qWait(2000);
        QCOMPARE(model().playingID(), std::optional(bert.id()));
        // Playing the message that is playing stops it, asking player 4 to stop.
        model().playTAM(bert);
        QVERIFY(!model().playingID());
        QCOMPARE(watched.asked->mid(7), QStringList{u"stop 4"_s});
    }

    void playbackFailure()
    {
        TAMMessage message;
        message.path = recording;
        // Nothing is served for the recording, so the last candidate's 404 becomes the message and
        // no marker is set.
        model().playTAM(message);
        QTRY_COMPARE(model().lastMessage(), std::optional(u"Abspielen: HTTP-Fehler 404"_s));
        QVERIFY(!model().playingID());
    }

    void markIgnoresRouterErrors()
    {
        telephony().setMachines({{u"0"_s, u"1"_s, {message(u"0"_s, u"Anna"_s, u"0301"_s)}}});
        QCoro::waitFor(model().loadTAM());
        // Marking still clears the new flag locally even though the router refuses MarkMessage.
        telephony().failAction(u"MarkMessage"_s);
        model().markTAM(model().tamMessages().first());
        QTRY_VERIFY(!model().tamMessages().first().isNew);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("number");
        // The question names the caller by name, otherwise by number, otherwise by nothing at all.
        QTest::addColumn<QString>("who");
        QTest::newRow("named") << std::optional(u"Anna"_s) << u"0301"_s << u"Anna"_s;
        QTest::newRow("number only") << std::optional<QString>() << u"0301"_s << u"0301"_s;
        QTest::newRow("nothing") << std::optional<QString>() << QString() << QString();
    }

    void deleteAsksFirst()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, number);
        QFETCH(QString, who);
        telephony().setMachines({{u"0"_s, u"1"_s, {message(u"0"_s, name, number)}}});
        QCoro::waitFor(model().loadTAM());
        // The confirmer answers no to the one question it will be asked.
        m_confirmer->enqueue(false);
        const qsizetype before = telephony().actions().size();
        model().deleteTAM(model().tamMessages().first());
        // The question is already recorded when deleteTAM() returns.
        const QList<QueuedConfirmer::Question>& asked = m_confirmer->questions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, u"Nachricht löschen?"_s);
        QCOMPARE(asked[0].text,
                 u"Die Nachricht von "_s + who +
                     u" wird auf der FRITZ!Box gelöscht. Das kann nicht rückgängig gemacht werden."_s);
        QCOMPARE(asked[0].button, u"Löschen"_s);
        QTest::qWait(200);
        // After a refusal no action reaches the router and the list stays as it was.
        QCOMPARE(telephony().actions().size(), before);
        QCOMPARE(model().tamMessages().size(), 1);
    }

    void deleteRemovesTheMessageThatWasAskedAbout()
    {
        telephony().setMachines(
            {{u"0"_s,
              u"1"_s,
              {message(u"0"_s, u"Anna"_s, u"0301"_s), message(u"1"_s, u"Bert"_s, u"0302"_s)}}});
        QCoro::waitFor(model().loadTAM());
        TAMMessage row = model().tamMessages().first();
        // The dialog runs its own event loop, in which the row changes.
        model().setConfirmer(std::make_shared<ConfirmDialog>());
        // Runs inside the dialog's loop: it points the caller's row at the other message and then
        // clicks the box's first button.
        QTimer::singleShot(0, this, [this, &row] {
            row = model().tamMessages().last(); // the row changes under the open question
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->buttons().first()->click();
        });
        model().deleteTAM(row);
        // The message asked about, 0-0, is deleted and not the row changed under the question, so
        // 0-1 remains and index 0 is sent.
        QTRY_COMPARE(ids(model().tamMessages()), QStringList{u"0-1"_s});
        QCOMPARE(telephony().actions().last().arguments.value(u"NewMessageIndex"_s), u"0"_s);
    }

    void deleteAndReload()
    {
        telephony().setMachines(
            {{u"0"_s,
              u"1"_s,
              {message(u"0"_s, u"Anna"_s, u"0301"_s), message(u"1"_s, u"Bert"_s, u"0302"_s)}}});
        QCoro::waitFor(model().loadTAM());
        // Two yes answers queued, one for each delete below.
        m_confirmer->enqueue(true);
        m_confirmer->enqueue(true);
        model().deleteTAM(model().tamMessages().first());
        // A successful delete reloads the list, leaving 0-1.
        QTRY_COMPARE(ids(model().tamMessages()), QStringList{u"0-1"_s});
        QCOMPARE(telephony().actions().last().name, u"DeleteMessage"_s);

        // The next DeleteMessage fails with fault 713.
        telephony().failAction(u"DeleteMessage"_s, u"713"_s);
        const int lists = telephony().answered(u"GetList"_s);
        model().deleteTAM(model().tamMessages().first());
        QTRY_COMPARE(model().lastMessage(), std::optional(u"Löschen: FRITZ!Box-Fehler 713"_s));
        // A failed delete does not reload, and the message stays listed.
        QCOMPARE(telephony().answered(u"GetList"_s), lists); // no reload
        QCOMPARE(model().tamMessages().size(), 1);
    }
};

// QTEST_MAIN creates the full application object that the modal message box in
// deleteRemovesTheMessageThatWasAskedAbout needs.
QTEST_MAIN(TestTAM)
#include "TestTAM.moc"
