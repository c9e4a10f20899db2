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
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Far above any address book; keeps a stray huge file from being read into memory.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;
// Lookups come in bursts (a call list names up to 20 callers); one look at the files per burst
// is enough, and an edited card shows at the latest this much later.
constexpr qint64 rescanAfterMs = 5000;

class AddressBook
{
public:
    std::optional<MacContacts::Contact> lookup(const QString& number)
    {
        const QMutexLocker lock(&m_mutex);
        const QString folder = m_folderOverride.isEmpty() ? defaultFolder() : m_folderOverride;
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable())
            return std::nullopt;
        const QString key = PhoneNumber::normalize(number);
        if (key.isEmpty())
            return std::nullopt;
        if (folder != m_folder || !m_scanned.isValid() || m_scanned.hasExpired(rescanAfterMs)) {
            refresh(folder);
            m_scanned.start();
        }
        const auto hit = m_index.constFind(key);
        if (hit == m_index.cend())
            return std::nullopt;
        const VCard::Card& card = m_files[hit->path].cards[hit->card];
        if (card.name.isEmpty())
            return std::nullopt;
        return MacContacts::Contact{card.name,
                                    card.hasPhoto ? photo(QFile::decodeName(hit->path), card) : std::nullopt};
    }

    void setFolder(const QString& folder)
    {
        const QMutexLocker lock(&m_mutex);
        m_folderOverride = folder;
        m_scanned.invalidate();
    }

private:
    struct File
    {
        qint64 modified = 0; // nanoseconds since the epoch
        qint64 size = -1;
        quint64 seen = 0;         // the last scan that found the file
        QList<VCard::Card> cards; // numbers in normalised form, photos not decoded
    };
    using FileMap = QHash<QByteArray, File>;
    struct CardRef
    {
        QByteArray path;
        qsizetype card = 0;
    };

    static QString defaultFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/contacts"_qs;
    }

    static QList<VCard::Card> readCards(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
            return {};
        QList<VCard::Card> cards =
            VCard::parse(file.readAll(), VCard::Photos::Skip).value_or(QList<VCard::Card>{});
        for (VCard::Card& card : cards) {
            for (QString& number : card.numbers)
                number = PhoneNumber::normalize(number);
        }
        return cards;
    }

    // Only the matched card's bytes are read again, so photos never sit in the cache.
    static std::optional<QByteArray> photo(const QString& path, const VCard::Card& card)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(card.offset))
            return std::nullopt;
        const auto cards = VCard::parse(file.read(card.length), VCard::Photos::Decode);
        if (!cards || cards->isEmpty() || cards->first().photo.isEmpty())
            return std::nullopt;
        return cards->first().photo;
    }

    // One stat per file; only new or changed files are parsed again, in parallel.
    void refresh(const QString& folder)
    {
        namespace fs = std::filesystem;
        if (folder != m_folder) {
            m_files.clear();
            m_folder = folder;
        }
        ++m_scan;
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
            File& file = m_files[QByteArray::fromStdString(path)];
            file.seen = m_scan;
            if (file.modified == modified && file.size == status.st_size)
                continue;
            file.modified = modified;
            file.size = status.st_size;
            changed.append(QByteArray::fromStdString(path));
        }
        const QList<QList<VCard::Card>> parsed = QtConcurrent::blockingMapped(
            changed, [](const QByteArray& path) { return readCards(QFile::decodeName(path)); });
        for (qsizetype i = 0; i < changed.size(); ++i)
            m_files[changed[i]].cards = parsed[i];
        const qsizetype removed =
            m_files.removeIf([this](FileMap::iterator file) { return file->seen != m_scan; });
        if (!changed.isEmpty() || removed > 0)
            rebuildIndex();
    }

    // Files in path order, so the first match is the same on every run.
    void rebuildIndex()
    {
        m_index.clear();
        QList<QByteArray> paths = m_files.keys();
        std::sort(paths.begin(), paths.end());
        for (const QByteArray& path : paths) {
            const QList<VCard::Card>& cards = m_files[path].cards;
            for (qsizetype i = 0; i < cards.size(); ++i) {
                for (const QString& number : cards[i].numbers) {
                    if (!number.isEmpty() && !m_index.contains(number))
                        m_index.insert(number, {path, i});
                }
            }
        }
    }

    QMutex m_mutex;
    QString m_folderOverride;
    QString m_folder;
    QElapsedTimer m_scanned;
    FileMap m_files; // by native path
    quint64 m_scan = 0;
    QHash<QString, CardRef> m_index;
};

AddressBook& addressBook()
{
    static AddressBook book;
    return book;
}

} // namespace

void MacContacts::requestAccess() {}

std::optional<MacContacts::Contact> MacContacts::lookup(const QString& number)
{
    return addressBook().lookup(number);
}

void MacContacts::setFolderForTesting(const QString& folder)
{
    addressBook().setFolder(folder);
}
