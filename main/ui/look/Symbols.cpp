#include "ui/look/Symbols.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

using namespace Qt::StringLiterals;

namespace Symbols {
namespace {
constexpr Glyph none{};

// Chosen by the meaning of each name, and looked at tinted, light and dark, at 16, 22 and 32
// pixels.
const QHash<QString, Design>& table()
{
    static const QHash<QString, Design> designs = {
        // Calls: a handset, with the arrow of the direction where the name has one.
        {u"phone.arrow.down.left.fill"_s, {{"phone_callback"_L1, 0xe649}, none}},
        {u"phone.arrow.down.left"_s, {{"phone_callback"_L1, 0xe649}, none}},
        {u"phone.arrow.up.right.fill"_s, {{"phone_forwarded"_L1, 0xe61c}, none}},
        {u"phone.arrow.up.right"_s, {{"phone_forwarded"_L1, 0xe61c}, none}},
        {u"phone.fill"_s, {{"phone"_L1, 0xe0cd}, none}},
        {u"phone"_s, {{"phone"_L1, 0xe0cd}, none}},
        // The filled hung-up handset marks a missed call wherever it is used.
        {u"phone.down.fill"_s, {{"phone_missed"_L1, 0xe61f}, none}},
        {u"phone.down"_s, {{"call_end"_L1, 0xe0b1}, none}},
        {u"phone.connection"_s, {{"phone_in_talk"_L1, 0xe61d}, none}},
        {u"recordingtape"_s, {{"voicemail"_L1, 0xe0d9}, none}},
        {u"person.fill"_s, {{"person"_L1, 0xe7fd}, none}},
        // Menu-bar label, header and footer.
        {u"wifi.router"_s, {{"router"_L1, 0xe328}, none}},
        {u"wifi.exclamationmark"_s, {{"signal_wifi_statusbar_connected_no_internet_4"_L1, 0xf066}, none}},
        {u"wifi"_s, {{"wifi"_L1, 0xe63e}, none}},
        // The set's only moon.
        {u"moon.fill"_s, {{"dark_mode"_L1, 0xe51c}, none}},
        {u"moon"_s, {{"dark_mode"_L1, 0xe51c}, none}},
        {u"arrow.clockwise"_s, {{"refresh"_L1, 0xe5d5}, none}},
        {u"info.circle"_s, {{"info_outline"_L1, 0xe88f}, none}},
        {u"lock"_s, {{"lock"_L1, 0xe897}, none}},
        // Filled: an outlined triangle in orange is too faint at 16 pixels.
        {u"exclamationmark.triangle"_s, {{"warning"_L1, 0xe002}, none}},
        // Tabs.
        {u"gauge.with.dots.needle.33percent"_s, {{"speed"_L1, 0xe9e4}, none}},
        {u"network"_s, {{"lan"_L1, 0xeb2f}, none}},
        {u"powerplug"_s, {{"power"_L1, 0xe63c}, none}},
        {u"gearshape.2"_s, {{"miscellaneous_services"_L1, 0xf10c}, none}},
        // Messages and pop-up buttons.
        {u"play.circle.fill"_s, {{"play_circle_filled"_L1, 0xe038}, none}},
        {u"stop.circle.fill"_s, {{"stop_circle"_L1, 0xef71}, none}},
        {u"trash"_s, {{"delete_outline"_L1, 0xe92e}, none}},
        {u"xmark"_s, {{"close"_L1, 0xe5cd}, none}},
        {u"doc.on.doc"_s, {{"content_copy"_L1, 0xe14d}, none}},
        // Home network and appearance.
        {u"person.2.wave.2"_s, {{"group"_L1, 0xe7ef}, none}},
        {u"qrcode"_s, {{"qr_code"_L1, 0xef6b}, none}},
        {u"cable.connector"_s, {{"cable"_L1, 0xefe6}, none}},
        // A ring broken into dashes: nothing known, or nothing shown through.
        {u"circle.dotted"_s, {{"donut_large"_L1, 0xe917}, none}},
        {u"circle.fill"_s, {{"circle"_L1, 0xef4a}, none}},
        {u"power"_s, {{"power_settings_new"_L1, 0xe8ac}, none}},
        {u"star.fill"_s, {{"star"_L1, 0xe838}, none}},
        {u"star"_s, {{"star_border"_L1, 0xe83a}, none}},
        // Smart home: a flame heats, a thermometer measures, waves sense.
        {u"heater.vertical"_s, {{"local_fire_department"_L1, 0xef55}, none}},
        {u"thermometer"_s, {{"thermostat"_L1, 0xf076}, none}},
        {u"sensor"_s, {{"sensors"_L1, 0xe51e}, none}},
        {u"minus"_s, {{"remove"_L1, 0xe15b}, none}},
        {u"plus"_s, {{"add"_L1, 0xe145}, none}},
        // System.
        {u"arrow.down.circle.fill"_s, {{"download_for_offline"_L1, 0xf000}, none}},
        {u"checkmark.circle"_s, {{"check_circle_outline"_L1, 0xe92d}, none}},
        // A running outage is the filled disc, an ended one the same bolt in an open ring.
        {u"bolt.horizontal.circle.fill"_s, {{"offline_bolt"_L1, 0xe932}, none}},
        {u"bolt.horizontal.circle"_s, {{"bolt"_L1, 0xea0b}, {"panorama_fish_eye"_L1, 0xe40c}}},
        {u"list.bullet.rectangle"_s, {{"list_alt"_L1, 0xe0ee}, none}},
        {u"arrow.triangle.2.circlepath"_s, {{"sync"_L1, 0xe627}, none}},
        {u"restart"_s, {{"restart_alt"_L1, 0xf053}, none}},
    };
    return designs;
}

// Mapped from its file rather than found through the font database: that would first load the
// description of every installed font, and then pick one of the family's compressed web files,
// unpacked anew by each process. All of that before the tray icon can be drawn. Mapped, only
// the pages of the glyphs drawn take memory. Font and file stay to the end of the process.
const QRawFont& fileFont()
{
    static const QRawFont* const font = [] {
        auto* file = new QFile(QStringLiteral(ZORVANE_SYMBOL_FONT));
        const uchar* data = file->open(QIODevice::ReadOnly) ? file->map(0, file->size()) : nullptr;
        if (!data)
            return new QRawFont;
        return new QRawFont(QByteArray::fromRawData(reinterpret_cast<const char*>(data), file->size()), 16);
    }();
    return *font;
}

// One font per size, kept, as the glyphs rasterised for it are kept with it.
const QRawFont& glyphFont(int pixels)
{
    static auto* const sizes = new QHash<int, QRawFont>;
    pixels = std::max(pixels, 1);
    auto found = sizes->find(pixels);
    if (found == sizes->end()) {
        QRawFont font = fileFont();
        font.setPixelSize(pixels);
        found = sizes->insert(pixels, font);
    }
    return *found;
}

// `codepoint` centred in `square` as a line of text centres it: by its advance, and by the
// font's ascent and descent.
void drawGlyph(QPainter* painter, const QRectF& square, char16_t codepoint, int pixels)
{
    const QRawFont& font = glyphFont(pixels);
    const QList<quint32> index = font.glyphIndexesForString(QString(QChar(codepoint)));
    const QList<QPointF> advance = font.advancesForGlyphIndexes(index);
    if (index.isEmpty() || advance.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(index);
    run.setPositions({QPointF()});
    const qreal height = font.ascent() + font.descent();
    painter->drawGlyphRun(
        {square.center().x() - advance.first().x() / 2, square.center().y() - height / 2 + font.ascent()},
        run);
}

// Share of the ring's size its glyph takes, so the glyph stays clear of the ring.
constexpr double insideRing = 0.58;
} // namespace

const Design* design(const QString& symbol)
{
    const auto found = table().constFind(symbol);
    return found == table().cend() ? nullptr : &*found;
}

QStringList names()
{
    return table().keys();
}

bool available()
{
    return fileFont().isValid() && fileFont().familyName() == fontFamily;
}

void paint(QPainter* painter, const QRectF& frame, const QString& symbol, int size, const QColor& tint)
{
    const Design* found = design(symbol);
    if (!found || !available())
        return;
    const QRectF square(frame.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
    painter->save();
    painter->setPen(tint);
    if (found->ring.codepoint) {
        drawGlyph(painter, square, found->ring.codepoint, size);
        drawGlyph(painter, square, found->glyph.codepoint, int(std::lround(size * insideRing)));
    } else {
        drawGlyph(painter, square, found->glyph.codepoint, size);
    }
    painter->restore();
}

} // namespace Symbols
