#include "support/SettingsSandbox.h"

#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
}

void SettingsSandbox::clear()
{
    QSettings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane")).clear();
}
