#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

// The settings store of the process: one QSettings("Zorvane", "Zorvane") kept open, so a value
// that did not change writes nothing, and changed values reach the file once per turn of the
// event loop instead of once per write. Every write is announced by key.
// Lives on the GUI thread.
class Settings : public QObject
{
    Q_OBJECT
public:
    static Settings& shared();

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    // Stores `value` unless it is already stored exactly so.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

signals:
    void changed(const QString& key);

private:
    Settings();
    QSettings m_store;
};
