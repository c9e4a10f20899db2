#include "ui/app/AppInfo.h"

#include "Version.h"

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
    // An empty configured version reads as "–" instead of a blank.
    return configured.isEmpty() ? u"–"_s : configured;
}

QUrl mailURL()
{
    // Yields mailto:<configured address>?subject=Zorvane.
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
    return QIcon(u":/zorvane.svg"_s);
}

} // namespace AppInfo
