#include "ui/look/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSettings>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Symbols {
namespace {
// Chosen by looking at each one tinted, light and dark, at 16 and 22 pixels.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> names = {
        // Calls.
        {u"phone.arrow.down.left.fill"_s, u"call-incoming"_s},
        {u"phone.arrow.down.left"_s, u"call-incoming"_s},
        {u"phone.arrow.up.right.fill"_s, u"call-outgoing"_s},
        {u"phone.arrow.up.right"_s, u"call-outgoing"_s},
        {u"phone.fill"_s, u"call-start"_s},
        {u"phone"_s, u"call-start"_s},
        // The filled hang-up handset always marks a missed call.
        {u"phone.down.fill"_s, u"call-missed"_s},
        {u"phone.down"_s, u"call-stop"_s},
        {u"phone.connection"_s, u"network-connect"_s},
        {u"recordingtape"_s, u"call-voicemail"_s},
        {u"person.fill"_s, u"user"_s},
        // Menu-bar label, header and footer.
        {u"wifi.router"_s, u"network-modem"_s},
        {u"wifi.exclamationmark"_s, u"network-wireless-disconnected"_s},
        {u"wifi"_s, u"network-wireless"_s},
        // Breeze's only small moon.
        {u"moon.fill"_s, u"system-suspend"_s},
        {u"moon"_s, u"system-suspend"_s},
        {u"arrow.clockwise"_s, u"view-refresh"_s},
        {u"info.circle"_s, u"help-about"_s},
        {u"lock"_s, u"object-locked"_s},
        {u"exclamationmark.triangle"_s, u"dialog-warning"_s},
        // Tabs.
        {u"gauge.with.dots.needle.33percent"_s, u"speedometer"_s},
        {u"network"_s, u"folder-network"_s},
        {u"powerplug"_s, u"go-home"_s},
        {u"gearshape.2"_s, u"configure"_s},
        // Messages and pop-up buttons.
        {u"play.circle.fill"_s, u"media-playback-start"_s},
        {u"stop.circle.fill"_s, u"media-playback-stop"_s},
        {u"trash"_s, u"user-trash"_s},
        {u"xmark"_s, u"window-close"_s},
        {u"doc.on.doc"_s, u"edit-copy"_s},
        // Home network and appearance.
        {u"person.2.wave.2"_s, u"group"_s},
        {u"qrcode"_s, u"view-barcode-qr"_s},
        {u"cable.connector"_s, u"network-wired"_s},
        {u"circle.dotted"_s, u"draw-circle"_s},
        {u"circle.fill"_s, u"media-record"_s},
        {u"power"_s, u"system-shutdown"_s},
        {u"star.fill"_s, u"rating"_s},
        {u"star"_s, u"rating-unrated"_s},
        // Smart home.
        {u"heater.vertical"_s, u"temperature-warm"_s},
        {u"thermometer"_s, u"temperature-normal"_s},
        {u"sensor"_s, u"network-wireless-hotspot"_s},
        {u"minus"_s, u"list-remove"_s},
        {u"plus"_s, u"list-add"_s},
        // System.
        {u"arrow.down.circle.fill"_s, u"download"_s},
        {u"checkmark.circle"_s, u"dialog-ok"_s},
        {u"bolt.horizontal.circle.fill"_s, u"network-disconnect"_s},
        {u"bolt.horizontal.circle"_s, u"network-disconnect"_s},
        {u"list.bullet.rectangle"_s, u"view-list-details"_s},
        // Two arrows chasing each other, as the design's reconnect symbol.
        {u"arrow.triangle.2.circlepath"_s, u"media-playlist-repeat"_s},
        {u"restart"_s, u"system-reboot"_s},
    };
    return names;
}

struct Folder
{
    int size;
    QString path;
};

// Breeze's fixed-size folders of 16 and 22 pixels at scale 1: its monochrome designs, as
// its index.theme says. Larger sizes are coloured artwork.
QList<Folder> findBreezeFolders()
{
    QList<Folder> found;
    for (const QString& root : QIcon::themeSearchPaths()) {
        const QString index = root + u"/breeze/index.theme"_s;
        if (!QFileInfo::exists(index))
            continue;
        const QSettings theme(index, QSettings::IniFormat);
        for (const QString& dir : theme.value(u"Icon Theme/Directories"_s).toStringList()) {
            const int size = theme.value(dir + u"/Size"_s).toInt();
            if ((size == 16 || size == 22) && theme.value(dir + u"/Scale"_s, 1).toInt() == 1 &&
                theme.value(dir + u"/Type"_s).toString() == u"Fixed"_s)
                found.append({size, root + u"/breeze/"_s + dir});
        }
        break;
    }
    return found;
}

const QList<Folder>& breezeFolders()
{
    // Looked for again until found: the search paths may be set after the first symbol.
    static QList<Folder> folders;
    if (folders.isEmpty())
        folders = findBreezeFolders();
    return folders;
}

bool desktopThemeIsBreeze()
{
    return QIcon::themeName().startsWith(u"breeze"_s, Qt::CaseInsensitive);
}

// A desktop theme's one-colour icon under exactly this name. Qt answers a missing name with
// a shorter one of the desktop theme ("network-wireless-hotspot" becomes "network-wireless")
// before it asks the fallback theme; hasThemeIcon() is true for the exact name only.
std::optional<QString> desktopSymbolic(const QString& iconName)
{
    if (desktopThemeIsBreeze())
        return std::nullopt;
    const QString symbolic = iconName + u"-symbolic"_s;
    if (!QIcon::hasThemeIcon(symbolic))
        return std::nullopt;
    return symbolic;
}

QImage render(const QString& symbol, int size, qreal devicePixelRatio)
{
    const QString name = iconName(symbol);
    if (name.isEmpty())
        return {};
    if (const auto symbolic = desktopSymbolic(name))
        return QIcon::fromTheme(*symbolic).pixmap(QSize(size, size), devicePixelRatio).toImage();
    QSvgRenderer design(breezeFile(name, size));
    if (!design.isValid())
        return {};
    const int pixels = int(std::ceil(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    design.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}
} // namespace

QString iconName(const QString& symbol)
{
    return table().value(symbol);
}

QStringList names()
{
    return table().keys();
}

QString breezeFile(const QString& iconName, int size)
{
    QList<Folder> folders = breezeFolders();
    std::ranges::stable_sort(folders, {}, [size](const Folder& f) { return std::abs(f.size - size); });
    for (const Folder& folder : folders) {
        const QString file = folder.path + u'/' + iconName + u".svg"_s;
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

QIcon icon(const QString& symbol)
{
    const QString name = iconName(symbol);
    if (const auto symbolic = desktopSymbolic(name))
        return QIcon::fromTheme(*symbolic);
    const QString file = breezeFile(name, 16);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio)
{
    const QString key = u"zorvane-symbol:%1:%2:%3:%4:%5"_s.arg(symbol, QIcon::themeName())
                            .arg(size)
                            .arg(tint.rgba())
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    QImage image =
        render(symbol, size, devicePixelRatio).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // The theme's own colours give way to the tint, as for a template image.
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace Symbols
