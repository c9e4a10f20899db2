#pragma once

#include "model/Records.h"
#include "router/XMLLeaves.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The rules of the router's WLAN services and of the join code, apart from the model.
namespace WLANRules {

// The display label of a band: the router's frequency in MHz, else the service's number.
QString bandLabel(const std::optional<QString>& frequency, int service);
// The band for running text: a no-break space between number and unit, so that a wrapped
// line never parts them ("5 GHz").
QString bandInText(const QString& band);
// One WLAN from the "GetInfo" answer of service `service` out of `count`; the last of three
// or more services is the guest access.
WLANInfo fromInfo(const XMLLeaves::Map& info, int service, int count);

struct JoinCode
{
    QString payload;  // the "WIFI:" text a phone camera understands
    QString password; // "" for an open network
};
// Backslash before each of \ ; , : " in the SSID and passphrase: the payload's own separators.
JoinCode joinCode(const QString& ssid, const QString& beaconType, const QString& passphrase);
// The QR code of `payload` at error-correction level M, 12 × 12 pixels per module, without a
// quiet zone; a null image when the payload does not fit into a code.
QImage qrImage(const QByteArray& payload);

} // namespace WLANRules
