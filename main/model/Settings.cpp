#include "model/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// How long a write waits for another instance's write to end; beyond that the values are left to
// the next change.
constexpr int otherWriterMs = 5000;

// The lock of a file of the store, as the store takes it: taken from nobody but a process that is
// gone, however long a live one holds it.
class StoreLock
{
public:
    explicit StoreLock(const QString& file) : m_lock(file + u".lock"_s) { m_lock.setStaleLockTime(0); }

    bool take(int waitMs)
    {
        if (m_lock.tryLock(0))
            return true;
        // One remover at a time, as the lock file itself does it.
        QLockFile removing(m_lock.fileName() + u".rmlock"_s);
        if (removing.tryLock(0) && halfMade())
            m_lock.removeStaleLockFile();
        return m_lock.tryLock(waitMs);
    }

private:
    // A lock file that names no holder and that no process keeps locked was being made when its
    // process was killed: the lock file's own rules would take it for a live one for a while.
    bool halfMade() const
    {
        if (m_lock.getLockInfo(nullptr, nullptr, nullptr))
            return false;
        const int file = ::open(QFile::encodeName(m_lock.fileName()).constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        const bool held = ::flock(file, LOCK_EX | LOCK_NB) != 0;
        ::close(file);
        return !held;
    }

    QLockFile m_lock; // unlocking removes the file
};
} // namespace

Settings::Settings()
    : m_store(u"Zorvane"_s, u"Zorvane"_s), m_path(m_store.fileName()), m_file(m_path, QSettings::IniFormat)
{
    m_writer.setMaxThreadCount(1);
    // Left alone, the store would rewrite the file on the GUI thread.
    m_store.installEventFilter(this);
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
        m_store.moveToThread(app->thread());
        m_file.moveToThread(app->thread());
    }
    // What a write the last run could not finish left behind goes, unless another instance is
    // writing just now: then it is that one's.
    m_writer.start([this] {
        StoreLock writing(m_path);
        if (writing.take(0))
            removeLeftovers();
    });
}

Settings::~Settings()
{
    flush();
}

Settings& Settings::shared()
{
    // Destroyed at exit, which writes what is still unwritten.
    static Settings instance;
    return instance;
}

QString Settings::keyPart(const QString& text)
{
    // "%" first, so the escapes it starts are not escaped again.
    return QString(text).replace(u'%', u"%25"_s).replace(u'/', u"%2F"_s).replace(u'\\', u"%5C"_s);
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return m_store.value(key, fallback);
}

QByteArray Settings::json(const QString& key) const
{
    const QVariant stored = m_store.value(key);
    switch (stored.typeId()) {
    case QMetaType::QByteArray:
        return stored.toByteArray();
    case QMetaType::QString:
        return stored.toString().toUtf8();
    default:
        return {};
    }
}

int Settings::wholeNumber(const QString& key, int fallback, int lowest, int highest) const
{
    bool number = false;
    const int stored = m_store.value(key).toInt(&number);
    return number && lowest <= stored && stored <= highest ? stored : fallback;
}

bool Settings::contains(const QString& key) const
{
    return m_store.contains(key);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    if (m_store.contains(key) && m_store.value(key) == value)
        return;
    m_store.setValue(key, value);
    writeSoon();
    emit changed(key);
}

void Settings::remove(const QString& key)
{
    if (!m_store.contains(key))
        return;
    m_store.remove(key);
    writeSoon();
    emit changed(key);
}

void Settings::flush()
{
    m_writer.waitForDone();
}

bool Settings::eventFilter(QObject* watched, QEvent* event)
{
    return (watched == &m_store && event->type() == QEvent::UpdateRequest) ||
           QObject::eventFilter(watched, event);
}

void Settings::writeSoon()
{
    Values values;
    for (const QString& key : m_file.allKeys())
        values.append({key, m_file.value(key)});
    const QMutexLocker lock(&m_lock);
    const bool waiting = m_next.has_value();
    m_next = std::move(values);
    if (!waiting)
        m_writer.start([this] { write(); });
}

void Settings::removeLeftovers()
{
    // The new file of a write that was killed before it was put in place, and the lock the store
    // took to write it.
    const QString written = newFile();
    StoreLock writing(written);
    if (writing.take(0))
        QFile::remove(written);
}

QString Settings::newFile() const
{
    return m_path + u".new"_s;
}

// Writes a file of its own and puts it in place at once, so that the store's copy of the file,
// which the GUI thread reads, is never locked while the disk is busy. A write that fails leaves
// the values to the next change, which writes them all again. Under the lock the store takes for
// the file, so that another instance of the program, writing at the same time, never removes this
// one's new file nor puts an older one in place after it.
void Settings::write()
{
    Values values;
    {
        const QMutexLocker lock(&m_lock);
        values = std::move(*m_next);
        m_next.reset();
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    StoreLock writing(m_path);
    if (!writing.take(otherWriterMs)) {
        qWarning("Settings: %s is kept locked by another program", qPrintable(m_path));
        return;
    }
    removeLeftovers();
    // No keys write no file at all: the old one has to go, or its values would come back.
    if (values.isEmpty()) {
        if (std::remove(QFile::encodeName(m_path).constData()) != 0 && errno != ENOENT)
            qWarning("Settings: %s cannot be removed: %s", qPrintable(m_path), std::strerror(errno));
        return;
    }
    const QString written = newFile();
    QSettings file(written, QSettings::IniFormat);
    file.clear();
    for (const auto& [key, value] : values)
        file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError || !QFile::exists(written)) {
        qWarning("Settings: %s cannot be written", qPrintable(written));
        return;
    }
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(m_path).constData()) != 0)
        qWarning("Settings: %s cannot be replaced: %s", qPrintable(m_path), std::strerror(errno));
}
