/*
 * Turns the router's WLAN answers into display records and builds the join code a phone camera
 * reads. fromInfo either labels the last of three or more services as the guest access or derives
 * its band through bandLabel. joinCode assembles the "WIFI:" text, with escape guarding its
 * separators, and qrImage draws such a payload with libqrencode. The functions share no state.
 */
#include "model/WLANRules.h"

#include <QPainter>
#include <QRegularExpression>
#include <memory>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace {

// For example the SSID a;b becomes a\;b. The reserve covers only the unescaped size, and the
// string grows past it when needed.
QString escape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || c == u',' || c == u':' || c == u'"')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

QString WLANRules::bandLabel(const std::optional<QString>& frequency, int service)
{
    // A frequency in the answer wins over the service number. An unknown one, such as "60000", is
    // shown as written.
    if (frequency) {
        if (*frequency == "2400"_L1)
            return u"2,4 GHz"_s;
        if (*frequency == "5000"_L1)
            return u"5 GHz"_s;
        if (*frequency == "6000"_L1)
            return u"6 GHz"_s;
        return *frequency;
    }
    // Only service numbers 1 to 3 give a band; any other number gives an empty label.
    switch (service) {
    case 1:
        return u"2,4 GHz"_s;
    case 2:
        return u"5 GHz"_s;
    case 3:
        return u"6 GHz"_s;
    default:
        return {};
    }
}

QString WLANRules::bandInText(const QString& band)
{
    // Matches only a space between a digit and a letter, so "2,4 GHz" gets a no-break space while
    // "Gastzugang" stays as it is. It is static, so the pattern is compiled once.
    static const QRegularExpression unitGap(uR"((?<=\d) (?=\p{L}))"_s);
    // The copy is needed because replace works in place and `band` is const.
    return QString(band).replace(unitGap, QString(QChar::Nbsp));
}

WLANInfo WLANRules::fromInfo(const XMLLeaves::Map& info, int service, int count)
{
    // With count 3, service 3 is the guest access; with count 2, no service is, not even service
    // 2.
    const bool guest = count >= 3 && service == count;
    const auto frequency = info.constFind(u"NewX_AVM-DE_FrequencyBand"_s);
    return WLANInfo{
        .id = service,
        .ssid = info.value(u"NewSSID"_s),
        .enabled = info.value(u"NewEnable"_s) == "1"_L1,
        .band = guest
                    ? u"Gastzugang"_s
                    : bandLabel(frequency == info.cend() ? std::nullopt : std::optional(*frequency), service),
        .isGuest = guest,
    };
}

WLANRules::JoinCode WLANRules::joinCode(const QString& ssid, const QString& beaconType,
                                        const QString& passphrase)
{
    // A network without a passphrase counts as open whatever its beacon type. It then gets
    // T:nopass, no P: field and an empty password.
    const bool open = beaconType == "None"_L1 || passphrase.isEmpty();
    // For SSID Home and passphrase x;y the result is WIFI:T:WPA;S:Home;P:x\;y;; and the final
    // extra ';' ends the record.
    auto payload = u"WIFI:T:"_s + (open ? u"nopass"_s : u"WPA"_s) + u";S:"_s + escape(ssid) + u';';
    if (!open)
        payload += u"P:"_s + escape(passphrase) + u';';
    payload += u';';
    return {payload, open ? QString() : passphrase};
}

QImage WLANRules::qrImage(const QByteArray& payload)
{
    constexpr int modulePixels = 12;
    // The unique_ptr frees the code on every return. Version 0 lets the library pick the smallest
    // version that fits.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(payload.size()), reinterpret_cast<const unsigned char*>(payload.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    // A null code means the payload was too long for any version, or encoding failed.
    if (!code)
        return {};
    const int width = code->width;
    // A code 29 modules wide gives a 348 × 348 pixel image.
    QImage image(width * modulePixels, width * modulePixels, QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bit 0 of each module byte: dark.
            if (code->data[y * width + x] & 1)
                painter.fillRect(x * modulePixels, y * modulePixels, modulePixels, modulePixels, Qt::black);
        }
    }
    return image;
}
