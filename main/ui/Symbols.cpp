/*
 * Maps the program's dotted symbol names to icon names of the desktop's icon theme, and renders
 * them as single-colour pixmaps. The lookup table is built once, on first use. iconName and icon
 * resolve a symbol through it, and pixmap turns the theme icon into a tinted image at device
 * resolution, keeping the result in the process-wide QPixmapCache. What appears therefore depends
 * on the current icon theme, while the colour comes from the caller's tint.
 */
#include "ui/Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Symbols {
namespace {
const QHash<QString, QString>& table()
{
    // Several symbols share one icon, such as "phone" and "phone.fill" both giving call-start. A
    // symbol missing here has no icon.
    static const QHash<QString, QString> names = {
        // Menu-bar label and header.
        {u"phone.arrow.down.left.fill"_s, u"call-incoming"_s},
        {u"phone.arrow.up.right.fill"_s, u"call-outgoing"_s},
        {u"phone.fill"_s, u"call-start"_s},
        {u"phone"_s, u"call-start"_s},
        {u"phone.arrow.down.left"_s, u"call-incoming"_s},
        {u"phone.arrow.up.right"_s, u"call-outgoing"_s},
        {u"phone.down.fill"_s, u"call-stop"_s},
        {u"phone.down"_s, u"call-stop"_s},
        {u"phone.connection"_s, u"network-connect"_s},
        {u"recordingtape"_s, u"media-record"_s},
        {u"wifi.router"_s, u"network-wireless"_s},
        {u"wifi.exclamationmark"_s, u"network-wireless-disconnected"_s},
        {u"wifi"_s, u"network-wireless"_s},
        {u"moon.fill"_s, u"weather-clear-night"_s},
        {u"moon"_s, u"weather-clear-night"_s},
        {u"arrow.clockwise"_s, u"view-refresh"_s},
        {u"info.circle"_s, u"dialog-information"_s},
        {u"lock"_s, u"object-locked"_s},
        {u"exclamationmark.triangle"_s, u"dialog-warning"_s},
        // Tabs.
        {u"gauge.with.dots.needle.33percent"_s, u"speedometer"_s},
        {u"network"_s, u"network-workgroup"_s},
        {u"powerplug"_s, u"kdeconnect-tray"_s},
        {u"gearshape.2"_s, u"system-run"_s},
        // Calls, messages, people.
        {u"person.fill"_s, u"user"_s},
        {u"play.circle.fill"_s, u"media-playback-start"_s},
        {u"stop.circle.fill"_s, u"media-playback-stop"_s},
        {u"trash"_s, u"edit-delete"_s},
        {u"xmark"_s, u"window-close"_s},
        {u"doc.on.doc"_s, u"edit-copy"_s},
        // Home network.
        {u"person.2.wave.2"_s, u"system-users"_s},
        {u"qrcode"_s, u"view-barcode-qr"_s},
        {u"cable.connector"_s, u"network-wired"_s},
        {u"circle.dotted"_s, u"draw-circle"_s},
        {u"circle.fill"_s, u"draw-ellipse"_s},
        {u"power"_s, u"system-shutdown"_s},
        {u"star.fill"_s, u"rating"_s},
        {u"star"_s, u"rating-unrated"_s},
        // Smart home.
        {u"heater.vertical"_s, u"temperature-warm"_s},
        {u"thermometer"_s, u"temperature-normal"_s},
        {u"sensor"_s, u"hint"_s},
        {u"minus"_s, u"list-remove"_s},
        {u"plus"_s, u"list-add"_s},
        // System.
        {u"arrow.down.circle.fill"_s, u"download"_s},
        {u"checkmark.circle"_s, u"checkmark"_s},
        {u"bolt.horizontal.circle.fill"_s, u"data-warning"_s},
        {u"bolt.horizontal.circle"_s, u"data-warning"_s},
        {u"list.bullet.rectangle"_s, u"view-list-details"_s},
        {u"arrow.triangle.2.circlepath"_s, u"view-refresh"_s},
        {u"restart"_s, u"system-reboot"_s},
    };
    // A function-local static, so it is built on the first call, and C++ guarantees that happens
    // only once even if threads race.
    return names;
}
} // namespace

QString iconName(const QString& symbol)
{
    // An unknown symbol yields an empty QString.
    return table().value(symbol);
}

QStringList names()
{
    // In hash order, which is unspecified and not sorted.
    return table().keys();
}

QIcon icon(const QString& symbol)
{
    return QIcon::fromTheme(iconName(symbol));
}

QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio)
{
    // Every input is in the key, and rgba() includes alpha, so a faded tint or another screen
    // ratio never reuses a pixmap made for different values.
    const QString key =
        u"zorvane-symbol:%1:%2:%3:%4"_s.arg(symbol).arg(size).arg(tint.rgba()).arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    // Rounded up so the image is never smaller than the logical size: 14 at ratio 1.5 gives 21 px,
    // and at 1.25 gives 17.5, which becomes 18.
    const int pixels = int(std::ceil(size * devicePixelRatio));
    QImage image = icon(symbol)
                       .pixmap(QSize(pixels, pixels))
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A theme without this icon gives a null image. Nothing is cached then, so the next call tries
    // the theme again.
    if (image.isNull())
        return {};
    // The theme's own colours give way to the tint, as for a template image.
    QPainter painter(&image);
    // SourceIn keeps each pixel's coverage but replaces its colour by the tint, and the tint's own
    // alpha scales that coverage too.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    result = QPixmap::fromImage(std::move(image));
    // Tells painters the image is at device resolution, so it is drawn at size logical pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    // The cache has a size limit and may drop entries, which are then simply rendered again.
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace Symbols
