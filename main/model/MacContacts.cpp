#include "model/MacContacts.h"

#include "model/PhoneNumber.h"
#include "model/VCard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Far above any address book; keeps a stray huge file from being read into memory.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;
// Lookups come in bursts (a call list names up to 20 callers); one look at the files per burst
// is enough, and an edited card shows at the latest this much later.
constexpr qint64 rescanAfterMs = 5000;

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

QList<VCard::Card> readCards(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return {};
    QList<VCard::Card> cards = VCard::parse(file.readAll(), VCard::Photos::Skip);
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

// One stat per file; only new or changed files are parsed again, in parallel.
SnapshotPtr scan(const SnapshotPtr& previous, const QString& folder)
{
    namespace fs = std::filesystem;
    auto next = std::make_shared<Snapshot>();
    next->folder = folder;
    const bool sameFolder = previous && previous->folder == folder;
    QList<QByteArray> changed;
    std::error_code error;
    fs::recursive_directory_iterator it(QFile::encodeName(folder).toStdString(),
                                        fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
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
            if (known != previous->files.cend() && known->modified == modified &&
                known->size == status.st_size) {
                next->files.insert(key, *known);
                continue;
            }
        }
        next->files.insert(key, {modified, status.st_size, {}});
        changed.append(key);
    }
    const QList<QList<VCard::Card>> parsed = QtConcurrent::blockingMapped(
        changed, [](const QByteArray& path) { return readCards(QFile::decodeName(path)); });
    for (qsizetype i = 0; i < changed.size(); ++i)
        next->files[changed[i]].cards = parsed[i];
    const bool unchanged = sameFolder && changed.isEmpty() && next->files.size() == previous->files.size();
    next->index = unchanged ? previous->index : buildIndex(next->files);
    return next;
}

class AddressBook
{
public:
    ~AddressBook() { m_pending.waitForFinished(); }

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
        if ((m_book && m_book->folder == folder) || !accessible(folder))
            return QtFuture::makeReadyFuture();
        if (!m_pending.isRunning())
            startScan(folder);
        return m_pending;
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

    // The card for `number` in the book as last read. Never waits: a lookup starts the first read
    // (or one of another folder) and finds nothing until it has ended; after that the files are
    // looked at again in the background, at most every few seconds.
    std::optional<Found> find(const QString& number, bool recheck)
    {
        const QString key = PhoneNumber::normalize(number);
        const QString folder = this->folder();
        if (key.isEmpty() || !accessible(folder))
            return std::nullopt;
        QMutexLocker lock(&m_mutex);
        if (!m_book || m_book->folder != folder) {
            if (!m_pending.isRunning())
                startScan(folder);
            return std::nullopt;
        }
        if (recheck && m_checked.hasExpired(rescanAfterMs) && !m_pending.isRunning())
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
        m_pending = QtConcurrent::run([this, previous = m_book, folder] {
            SnapshotPtr next = scan(previous, folder);
            const QMutexLocker lock(&m_mutex);
            if (m_book == previous)
                m_book = std::move(next);
        });
    }

    mutable QMutex m_mutex;
    QString m_folderOverride;
    SnapshotPtr m_book;
    QElapsedTimer m_checked;
    QFuture<void> m_pending;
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

void MacContacts::setFolderForTesting(const QString& folder)
{
    addressBook().setFolder(folder);
}
