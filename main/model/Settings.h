#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <optional>
#include <utility>

// The settings store of the process: one QSettings("Zorvane", "Zorvane") kept open, so a value
// that did not change writes nothing. The file is written on a thread of its own, never on the
// GUI thread: rewriting and flushing it to disk can take long on a busy disk, and a call's
// notice must not wait for it. A write that has not started yet takes the newest values along.
// Every write is announced by key.
// Lives on the GUI thread.
class Settings : public QObject
{
    Q_OBJECT
public:
    static Settings& shared();
    ~Settings() override;

    // `text` as part of one key: the store reads "/" and "\\" as group separators, so they
    // (and "%", to keep the form unambiguous) are percent-encoded; any other text stays as it is.
    static QString keyPart(const QString& text);

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    // The stored whole number, or `fallback` when none is stored or it lies outside the range (a
    // hand-edited file): whoever reads it, model or view, gets the same value.
    int wholeNumber(const QString& key, int fallback, int lowest, int highest) const;
    // The JSON stored under `key`: written as bytes, read back as bytes or as plain text (a hand
    // edit, another tool); empty for any other stored form.
    QByteArray json(const QString& key) const;
    // Stores `value` unless it is already stored exactly so.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Returns once every change made so far is in the file.
    void flush();

signals:
    void changed(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Values = QList<std::pair<QString, QVariant>>;

    Settings();
    void writeSoon();
    void write();
    // Removes what a write killed in the middle left; only while holding the file's lock.
    void removeLeftovers();
    QString newFile() const;

    QSettings m_store;
    QString m_path;
    // The user's file of this program in the store, without fallback files: what write() writes.
    QSettings m_file;
    QThreadPool m_writer; // one thread: the last values handed over are the last written
    QMutex m_lock;
    std::optional<Values> m_next; // waiting for the writer; guarded by m_lock
};
