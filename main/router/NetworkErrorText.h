#pragma once

#include <QAbstractSocket>
#include <QNetworkReply>
#include <QString>

// German texts for failures of the network below the router's answers. Qt's own error strings
// are English and name sockets and hosts in a developer's words.
namespace NetworkErrorText {
QString german(QNetworkReply::NetworkError error);
QString german(QAbstractSocket::SocketError error);
} // namespace NetworkErrorText
