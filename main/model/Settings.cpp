#include "model/Settings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

Settings::Settings() : m_store(u"Zorvane"_s, u"Zorvane"_s)
{
    // The delayed writes are events of the store: they need the GUI thread's loop, whoever asks first.
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
        m_store.moveToThread(app->thread());
    }
}

Settings& Settings::shared()
{
    // Destroyed at exit, which writes what the last turn of the event loop left unwritten.
    static Settings instance;
    return instance;
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return m_store.value(key, fallback);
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
    emit changed(key);
}

void Settings::remove(const QString& key)
{
    if (!m_store.contains(key))
        return;
    m_store.remove(key);
    emit changed(key);
}
