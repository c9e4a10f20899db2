/*
 * Builds the router's address with strict URL parsing and opens it only when that parse yields a
 * valid URL.
 */
#include "ui/desktop/RouterWeb.h"

#include <QDesktopServices>

namespace RouterWeb {

std::optional<QUrl> url(const QString& host)
{
    const QUrl address(QStringLiteral("http://") + host, QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

void open(const QString& host)
{
    if (const auto address = url(host))
        QDesktopServices::openUrl(*address);
}

} // namespace RouterWeb
