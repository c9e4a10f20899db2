#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The router's web interface: "http://" and the host setting exactly as stored.
namespace RouterWeb {

// The address, or nothing where the text forms no valid URL (a blank in the host, say).
std::optional<QUrl> url(const QString& host);
// Opens it in the default browser; does nothing without a valid URL.
void open(const QString& host);

} // namespace RouterWeb
