#include "model/MacContacts.h"

#include "model/PhoneNumber.h"
#include "model/VCard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureInterface>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <sys/stat.h>
#include <utility>

namespace {

// Far above any address book; keeps a stray huge file from being read into memory.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;
constexpr qint64 readPieceBytes = 1024 * 1024;
// Lookups come in bursts (a call list names up to 20 callers); one look at the files per burst
// is enough, and an edited card shows at the latest this much later.
constexpr qint64 rescanAfterMs = 5000;
// While files are still being read, what has been read is published this often.
constexpr int publishEveryMs = 100;

// What one look at the folder found: the parsed files and the index by number. Immutable once
// published, so lookups read it without waiting for a scan under way.
struct Snapshot
{
    struct File
    {
        qint64 modified = 0; // nanoseconds since the epoch
        qint64 size = -1;
        QList<VCard::Card> cards; // numbers in normalised form, photos not decoded
    };
    struct CardRef
    {
        QByteArray path;
        qsizetype card = 0;
    };

    QString folder;
    QHash<QByteArray, File> files; // by native path
    QHash<QString, CardRef> index;
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

QList<VCard::Card> readCards(const QString& path, const std::stop_token& stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return {};
    // In pieces, so that a stop request need not wait for a huge file to come off a busy disk.
    QByteArray bytes;
    bytes.reserve(file.size());
    for (QByteArray piece; !(piece = file.read(readPieceBytes)).isEmpty();) {
        if (stop.stop_requested())
            return {};
        bytes += piece;
    }
    QList<VCard::Card> cards = VCard::parse(bytes, VCard::Photos::Skip, stop);
    for (VCard::Card& card : cards) {
        for (QString& number : card.numbers)
            number = PhoneNumber::normalize(number);
    }
    return cards;
}

// Only the matched card's bytes are read again, so photos never sit in the cache.
std::optional<QByteArray> readPhoto(const QString& path, const VCard::Card& card)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(card.offset))
        return std::nullopt;
    const auto cards = VCard::parse(file.read(card.length), VCard::Photos::Decode);
    if (cards.isEmpty() || cards.first().photo.isEmpty())
        return std::nullopt;
    return cards.first().photo;
}

// Files in path order, so the first match is the same on every run.
QHash<QString, Snapshot::CardRef> buildIndex(const QHash<QByteArray, Snapshot::File>& files)
{
    QHash<QString, Snapshot::CardRef> index;
    QList<QByteArray> paths = files.keys();
    std::sort(paths.begin(), paths.end());
    for (const QByteArray& path : paths) {
        const QList<VCard::Card>& cards = files.constFind(path)->cards;
        for (qsizetype i = 0; i < cards.size(); ++i) {
            for (const QString& number : cards[i].numbers) {
                if (!number.isEmpty() && !index.contains(number))
                    index.insert(number, {path, i});
            }
        }
    }
    return index;
}

SnapshotPtr snapshot(const QString& folder, const QHash<QByteArray, Snapshot::File>& files)
{
    auto book = std::make_shared<Snapshot>();
    book->folder = folder;
    book->files = files;
    book->index = buildIndex(files);
    return book;
}

// What one walk through the folder found: every file with the cards known of it (a changed file
// keeps its earlier cards until it has been read again), and the files to read.
struct Walk
{
    QHash<QByteArray, Snapshot::File> files;
    QHash<QByteArray, Snapshot::File> changed; // by path, as found on disk, cards not yet read
};

// One stat per file.
Walk walk(const SnapshotPtr& previous, const QString& folder, const std::stop_token& stop)
{
    namespace fs = std::filesystem;
    Walk found;
    const bool sameFolder = previous && previous->folder == folder;
    std::error_code error;
    fs::recursive_directory_iterator it(QFile::encodeName(folder).toStdString(),
                                        fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator() && !stop.stop_requested();
         it.increment(error)) {
        const std::string& path = it->path().native();
        const std::string name = it->path().filename().native();
        if (name.starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat status;
        if (!name.ends_with(".vcf") || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const qint64 modified = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
        const QByteArray key = QByteArray::fromStdString(path);
        if (sameFolder) {
            const auto known = previous->files.constFind(key);
            if (known != previous->files.cend()) {
                found.files.insert(key, *known);
                if (known->modified == modified && known->size == status.st_size)
                    continue;
            }
        }
        found.changed.insert(key, {modified, status.st_size, {}});
    }
    return found;
}

// Asked to stop when the process ends.
std::stop_source quitting;

// Files read in the background report here, and the scan waits here for them.
struct Arrivals
{
    QMutex mutex;
    QWaitCondition arrived;
    QList<std::pair<QByteArray, QList<VCard::Card>>> read; // guarded by mutex
    qsizetype outstanding = 0;                             // guarded by mutex
};

class AddressBook
{
public:
    AddressBook()
    {
        m_readers.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // Quitting stops a scan under way at once: what it has not read yet is not needed any
        // more. The application waits for its thread pool, where the scan runs, before it lets go
        // of anything else.
        qAddPostRoutine([] { quitting.request_stop(); });
    }
    ~AddressBook()
    {
        quitting.request_stop();
        m_pending.waitForFinished();
    }

    std::optional<MacContacts::Contact> lookup(const QString& number)
    {
        const auto card = find(number, true);
        if (!card || card->name.isEmpty())
            return std::nullopt;
        return MacContacts::Contact{card->name, card->hasPhoto};
    }

    std::optional<QByteArray> photo(const QString& number)
    {
        const auto card = find(number, false);
        if (!card || card->name.isEmpty() || !card->hasPhoto)
            return std::nullopt;
        return readPhoto(card->path, *card);
    }

    QFuture<void> whenRead()
    {
        const QString folder = this->folder();
        const QMutexLocker lock(&m_mutex);
        if (m_scanning)
            return m_pending;
        if ((m_book && m_book->folder == folder) || !accessible(folder))
            return QtFuture::makeReadyFuture();
        startScan(folder);
        return m_pending;
    }

    QFuture<void> whenUpdated()
    {
        const QMutexLocker lock(&m_mutex);
        return m_scanning ? m_update.future() : QtFuture::makeReadyFuture();
    }

    void setBeforeReading(std::function<void(const QString&)> hook)
    {
        QMutexLocker lock(&m_mutex);
        waitForScan(lock);
        m_beforeReading = std::move(hook);
    }

    void setFolder(const QString& folder)
    {
        QMutexLocker lock(&m_mutex);
        waitForScan(lock);
        m_folderOverride = folder;
        m_book.reset();
        lock.unlock();
        whenRead();
    }

private:
    struct Found : VCard::Card
    {
        QString path;
    };

    // The card for `number` in the book as last published. Never waits: a lookup starts the first
    // read (or one of another folder) and finds nothing until its first cards are published; after
    // that the files are looked at again in the background, at most every few seconds.
    std::optional<Found> find(const QString& number, bool recheck)
    {
        const QString key = PhoneNumber::normalize(number);
        const QString folder = this->folder();
        if (key.isEmpty() || !accessible(folder))
            return std::nullopt;
        QMutexLocker lock(&m_mutex);
        if (!m_book || m_book->folder != folder) {
            if (!m_scanning)
                startScan(folder);
            return std::nullopt;
        }
        if (recheck && m_checked.hasExpired(rescanAfterMs) && !m_scanning)
            startScan(folder);
        const SnapshotPtr book = m_book;
        lock.unlock();
        const auto hit = book->index.constFind(key);
        if (hit == book->index.cend())
            return std::nullopt;
        return Found{book->files.constFind(hit->path)->cards[hit->card], QFile::decodeName(hit->path)};
    }

    QString folder() const
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_folderOverride.isEmpty())
            return m_folderOverride;
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/contacts"_qs;
    }

    static bool accessible(const QString& folder)
    {
        const QFileInfo info(folder);
        return info.isDir() && info.isReadable();
    }

    // Another thread may start the next scan meanwhile, so the future is copied under the lock.
    void waitForScan(QMutexLocker<QMutex>& lock)
    {
        QFuture<void> pending = m_pending;
        lock.unlock();
        pending.waitForFinished();
        lock.relock();
    }

    // Called with the mutex held.
    void startScan(const QString& folder)
    {
        m_checked.start();
        m_scanning = true;
        m_update = QFutureInterface<void>();
        m_update.reportStarted();
        m_pending = QtConcurrent::run([this, previous = m_book, folder] {
            scan(previous, folder);
            const QMutexLocker lock(&m_mutex);
            m_scanning = false;
            m_update.reportFinished();
        });
    }

    // Only new and changed files are read, in parallel; what they hold is published as it comes
    // in, a few times a second at most, so a huge or broken file holds up no other card.
    void scan(const SnapshotPtr& previous, const QString& folder)
    {
        const std::stop_token stop = quitting.get_token();
        Walk found = walk(previous, folder, stop);
        if (stop.stop_requested())
            return;
        const bool sameFolder = previous && previous->folder == folder;
        if (found.changed.isEmpty()) {
            if (!sameFolder || found.files.size() != previous->files.size())
                publish(previous, snapshot(folder, found.files));
            return;
        }
        const auto arrivals = std::make_shared<Arrivals>();
        arrivals->outstanding = found.changed.size();
        for (auto it = found.changed.cbegin(); it != found.changed.cend(); ++it) {
            m_readers.start([arrivals, path = it.key(), stop, beforeReading = m_beforeReading] {
                if (beforeReading)
                    beforeReading(QFile::decodeName(path));
                QList<VCard::Card> cards = readCards(QFile::decodeName(path), stop);
                const QMutexLocker lock(&arrivals->mutex);
                arrivals->read.append({path, std::move(cards)});
                --arrivals->outstanding;
                arrivals->arrived.wakeAll();
            });
        }
        const std::stop_callback wake(stop, [arrivals] {
            const QMutexLocker lock(&arrivals->mutex);
            arrivals->arrived.wakeAll();
        });
        SnapshotPtr shown = previous;
        QDeadlineTimer batch(publishEveryMs);
        for (bool done = false; !done;) {
            QList<std::pair<QByteArray, QList<VCard::Card>>> read;
            {
                QMutexLocker lock(&arrivals->mutex);
                // Files that come in together make one snapshot.
                while (arrivals->outstanding > 0 && !stop.stop_requested() &&
                       (arrivals->read.isEmpty() || !batch.hasExpired())) {
                    arrivals->arrived.wait(&arrivals->mutex, arrivals->read.isEmpty()
                                                                 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                                 : batch);
                }
                read = std::exchange(arrivals->read, {});
                done = arrivals->outstanding == 0;
            }
            if (stop.stop_requested())
                return;
            for (auto& [path, cards] : read) {
                Snapshot::File file = found.changed.value(path);
                file.cards = std::move(cards);
                found.files.insert(path, std::move(file));
            }
            SnapshotPtr next = snapshot(folder, found.files);
            if (!publish(shown, next))
                return;
            shown = std::move(next);
            batch.setRemainingTime(publishEveryMs);
        }
    }

    // False when another scan has published since: this one's view is out of date.
    bool publish(const SnapshotPtr& shown, SnapshotPtr next)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_book != shown)
            return false;
        m_book = std::move(next);
        m_update.reportFinished();
        m_update = QFutureInterface<void>();
        m_update.reportStarted();
        return true;
    }

    mutable QMutex m_mutex;
    QString m_folderOverride;
    SnapshotPtr m_book;
    QElapsedTimer m_checked;
    bool m_scanning = false;         // a scan has started and not yet ended
    QFutureInterface<void> m_update; // finished at the scan's next publication or its end
    QFuture<void> m_pending;
    std::function<void(const QString&)> m_beforeReading; // only changed while no scan runs
    QThreadPool m_readers; // destroyed after the scan has ended, waiting for the files it reads
};

AddressBook& addressBook()
{
    static AddressBook book;
    return book;
}

} // namespace

void MacContacts::requestAccess()
{
    addressBook().whenRead();
}

std::optional<MacContacts::Contact> MacContacts::lookup(const QString& number)
{
    return addressBook().lookup(number);
}

std::optional<QByteArray> MacContacts::photo(const QString& number)
{
    return addressBook().photo(number);
}

QFuture<void> MacContacts::whenRead()
{
    return addressBook().whenRead();
}

QFuture<void> MacContacts::whenUpdated()
{
    return addressBook().whenUpdated();
}

void MacContacts::setBeforeReadingForTesting(std::function<void(const QString&)> hook)
{
    addressBook().setBeforeReading(std::move(hook));
}

void MacContacts::setFolderForTesting(const QString& folder)
{
    addressBook().setFolder(folder);
}
