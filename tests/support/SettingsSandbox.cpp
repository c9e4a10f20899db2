#include "support/SettingsSandbox.h"

#include "model/Settings.h"

#include <QSettings>
#include <QTemporaryDir>

SettingsSandbox::SettingsSandbox()
{
    // The process's settings store writes its file once more when the process ends, after the
    // test object is gone: the folder is made before the store, so it is removed after it.
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
}

void SettingsSandbox::clear()
{
    // A write still under way would bring back what is cleared here.
    Settings::shared().flush();
    QSettings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane")).clear();
}
