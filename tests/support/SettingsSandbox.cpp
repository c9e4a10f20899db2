#include "support/SettingsSandbox.h"

#include "model/Settings.h"

#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
}

void SettingsSandbox::clear()
{
    // A write still under way would bring back what is cleared here.
    Settings::shared().flush();
    QSettings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane")).clear();
}
