#include "ui/desktop/AppInfo.h"

#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace AppInfo {

QString author()
{
    return QStringLiteral(ZORVANE_AUTHOR);
}

QString email()
{
    return QStringLiteral(ZORVANE_EMAIL);
}

QString year()
{
    return QStringLiteral(ZORVANE_YEAR);
}

QString copyright()
{
    return u"© "_s + year() + u' ' + author();
}

QString version()
{
    return versionText(QStringLiteral(ZORVANE_VERSION));
}

QString versionText(const QString& configured)
{
    // An empty configured version reads as the dash instead of an empty label.
    return configured.isEmpty() ? u"–"_s : configured;
}

QUrl mailURL()
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(email());
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, u"Zorvane"_s);
    url.setQuery(query);
    return url;
}

QIcon icon()
{
    if (QGuiApplication::windowIcon().isNull()) {
        // Rendered at build time: no SVG renderer is loaded for it.
        QIcon icon;
        // Each file in the folder adds one picture, and QIcon picks among them by size.
        for (const QFileInfo& file : QDir(u":/icon"_s).entryInfoList(QDir::Files))
            icon.addFile(file.filePath());
        QGuiApplication::setWindowIcon(icon);
    }
    return QGuiApplication::windowIcon();
}

} // namespace AppInfo
