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

// The entry at `path` as read with `flags`; null when it is no key file.
KeyFile load(const QString& path, GKeyFileFlags flags)
{
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), flags, nullptr))
        return nullptr;
    return file;
}

// Makes `file` an entry that starts `program` and writes it in place of the entry.
bool save(GKeyFile* file, const QString& program)
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    g_key_file_set_string(file, group, "Type", "Application");
    g_key_file_set_string(file, group, "Name", "Zorvane");
    // The key file escapes backslashes and line breaks of the value on top of the quoting.
    g_key_file_set_string(file, group, "Exec", execArgument(program).toUtf8().constData());
    gsize length = 0;
    const std::unique_ptr<gchar, decltype(&g_free)> data(g_key_file_to_data(file, &length, nullptr), &g_free);
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data.get(), qint64(length)) == qint64(length) &&
           out.commit();
}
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
    const KeyFile file = load(path, G_KEY_FILE_NONE);
    return !file || !g_key_file_get_boolean(file.get(), group, "Hidden", nullptr);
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
    return save(KeyFile(g_key_file_new()).get(), program);
}

bool refresh(const QString& program)
{
    if (!isEnabled())
        return true;
    // What the user or the desktop added to the entry stays; what is no key file is replaced.
    KeyFile file = load(entryPath(), GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS));
    if (!file)
        file.reset(g_key_file_new());
    return save(file.get(), program);
}

bool disable()
{
    const QString path = entryPath();
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

} // namespace Autostart
