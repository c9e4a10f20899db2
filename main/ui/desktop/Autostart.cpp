#include "ui/desktop/Autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <glib.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace Autostart {

namespace {
const char* const group = "Desktop Entry";

struct KeyFileFree
{
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;
} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/zorvane.desktop"_s;
}

bool isEnabled()
{
    const QString path = entryPath();
    if (!QFileInfo(path).isFile())
        return false;
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr))
        return true;
    return !g_key_file_get_boolean(file.get(), group, "Hidden", nullptr);
}

QString execArgument(const QString& program)
{
    QString quoted = u"\""_s;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // A lone percent sign would start a field code.
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

bool enable(const QString& program)
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    KeyFile file(g_key_file_new());
    g_key_file_set_string(file.get(), group, "Type", "Application");
    g_key_file_set_string(file.get(), group, "Name", "Zorvane");
    // The key file escapes backslashes and line breaks of the value on top of the quoting.
    g_key_file_set_string(file.get(), group, "Exec", execArgument(program).toUtf8().constData());
    gsize length = 0;
    const std::unique_ptr<gchar, decltype(&g_free)> data(g_key_file_to_data(file.get(), &length, nullptr),
                                                         &g_free);
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data.get(), qint64(length)) == qint64(length) &&
           out.commit();
}

bool disable()
{
    const QString path = entryPath();
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

} // namespace Autostart
