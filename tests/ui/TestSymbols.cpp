/*
 * Checks the symbol table and how symbols paint. Every named symbol must carry the codepoint the
 * installed icon font package lists, exist in that font and paint only in its tint. Symbols with
 * different meanings must differ in their pixels, views drawn at twice the size must show that
 * size's detail, and a button's symbol must sit where the style puts a push button's icon. Small
 * helpers paint a symbol into a transparent image, compare alpha masks, measure detail in 2 × 2
 * blocks, render a widget at double scale and box the saturated pixels; the slots combine them.
 * The last slot saves a sheet of every symbol.
 */
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/look/Symbols.h"
#include "ui/menu/MenuTabButton.h"
#include "ui/popup/Avatar.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QFile>
#include <QGridLayout>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The codepoints the font package lists by icon name.
QHash<QString, char16_t> fontCodepoints()
{
    // If the package's list can't be opened, the empty hash makes everySymbolIsAGlyphOfTheFont
    // fail on its emptiness check instead of passing with nothing compared.
    QFile list(u"/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"_s);
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, char16_t> codepoints;
    // Only lowercase names of letters, digits and underscores with exactly four hex digits match.
    // The expression is static, so it is compiled once.
    static const QRegularExpression entry(uR"re("([a-z0-9_]+)": ([0-9a-f]{4}))re"_s);
    for (auto match = entry.globalMatch(QString::fromUtf8(list.readAll())); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Four hex digits always fit the 16 bits of char16_t. If a name appears twice, insert
        // keeps the later value.
        codepoints.insert(found.captured(1), char16_t(found.captured(2).toUShort(nullptr, 16)));
    }
    return codepoints;
}

// The image is size × ratio pixels square, with that device pixel ratio, so painting still works
// in points: size 16 at ratio 2 gives 32 × 32 pixels. The default red has hue 0, which the
// tint-only check relies on.
QImage drawn(const QString& symbol, int size, qreal ratio, const QColor& tint = Qt::red)
{
    QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Starting transparent means any pixel with alpha comes from the symbol.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Symbols::paint(&painter, QRectF(0, 0, size, size), symbol, size, tint);
    return image;
}

// Share of the painted pixels that differ from the same picture drawn in `other`.
double difference(const QImage& one, const QImage& other)
{
    // Only alpha is compared, so the tint plays no part. A pixel counts as painted when either
    // picture is over half opaque there, and as differing when the two alphas are more than 128
    // apart: 255 against 0 counts for both, 200 against 100 only as painted. Two empty pictures
    // give 0. The loops take their bounds from `one`, so `other` must be at least as large.
    int painted = 0, differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const int a = qAlpha(one.pixel(x, y)), b = qAlpha(other.pixel(x, y));
            painted += a > 128 || b > 128;
            differing += std::abs(a - b) > 128;
        }
    return painted ? double(differing) / painted : 0;
}

// Share of the 2 × 2 blocks with any ink in them whose four pixels are not all alike: a picture
// drawn at one pixel per point and blown up to two has none.
double detailedBlocks(const QImage& picture)
{
    int inked = 0, detailed = 0;
    // The loops step over 2 × 2 blocks; an odd last row or column is left out.
    for (int y = 0; y + 1 < picture.height(); y += 2)
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            const QRgb corner = picture.pixel(x, y);
            const bool alike = picture.pixel(x + 1, y) == corner && picture.pixel(x, y + 1) == corner &&
                               picture.pixel(x + 1, y + 1) == corner;
            // A block counts as inked when its top-left and bottom-right pixels are not fully
            // transparent and it is not a uniform block of the picture's top-left colour. That
            // excludes the plain background that renderedTwice fills.
            const bool ink = qAlpha(corner) > 0 && qAlpha(picture.pixel(x + 1, y + 1)) > 0 &&
                             (corner != picture.pixel(0, 0) || !alike);
            inked += ink;
            detailed += ink && !alike;
        }
    // With 100 inked blocks of which 40 are not uniform, the result is 0.4, which passes the 0.3
    // bar in sharpAtTwiceTheSize.
    return inked ? double(detailed) / inked : 0;
}

// `view` drawn as the screenshot mode draws it: into a picture at twice the size.
QImage renderedTwice(QWidget& view)
{
    // The widget can be shown, so layouts and polishing run, without a window appearing on screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QImage picture(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    // Ratio 2 makes render paint twice as many pixels per point. Resetting it to 1 afterwards
    // hands back a plain image whose size in points equals its size in pixels.
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::white);
    // The empty offset and region render the whole widget at the origin. DrawWindowBackground is
    // left out, so the white fill shows wherever the widget paints nothing.
    view.render(&picture, {}, {}, QWidget::DrawChildren);
    picture.setDevicePixelRatio(1);
    return picture;
}

// The bounding box of the strongly coloured pixels.
QRect inkOf(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Alpha over half and HSV saturation above 150 of 255 select the red icon or the
            // red-toned symbol and skip grey text and frames.
            if (pixel.alpha() > 128 && pixel.saturation() > 150)
                box |= QRect(x, y, 1, 1);
        }
    // The rectangle is empty when no pixel qualifies, which callers check.
    return box;
}
} // namespace

class TestSymbols : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase skips every later slot, and all of them paint with this font.
        Look::setUpApplication();
        QVERIFY2(Symbols::available(), "the Material Icons font is not installed");
    }

    // Each symbol is the glyph the table names, the font has it, and it draws in the tint
    // alone at every size the views use.
    void everySymbolIsAGlyphOfTheFont()
    {
        const QHash<QString, char16_t> codepoints = fontCodepoints();
        QVERIFY(!codepoints.isEmpty());
        // A raw font for the family answers whether that font itself has the glyph, without
        // falling back to other fonts.
        const QRawFont font = QRawFont::fromFont(QFont(QString(Symbols::fontFamily)));
        for (const QString& name : Symbols::names()) {
            const Symbols::Design* design = Symbols::design(name);
            QVERIFY(design);
            // A design has a main glyph and a ring. An empty name means that layer is not used.
            for (const Symbols::Glyph& glyph : {design->glyph, design->ring}) {
                if (glyph.name.isEmpty())
                    continue;
                // A name the package doesn't list yields 0 from value(), which differs from any
                // nonzero codepoint in the table.
                QVERIFY2(codepoints.value(glyph.name) == glyph.codepoint, qPrintable(name));
                QVERIFY2(font.supportsCharacter(QChar(glyph.codepoint)), qPrintable(name));
            }
            // These are the sizes the views use, each at one and at two pixels per point.
            for (const int size : {12, 14, 16, 22, 32})
                for (const qreal ratio : {1.0, 2.0}) {
                    const QImage image = drawn(name, size, ratio);
                    bool painted = false, tintOnly = true;
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x) {
                            const QColor pixel = image.pixelColor(x, y);
                            painted |= pixel.alpha() > 128;
                            // Transparent pixels are skipped. Any visible pixel whose hue is not
                            // the red's 0 fails, including grey pixels, whose hue is -1.
                            tintOnly &= pixel.alpha() == 0 || pixel.hue() == 0;
                        }
                    QVERIFY2(painted && tintOnly, qPrintable(u"%1 at %2"_s.arg(name).arg(size)));
                }
        }
        // An unknown name has no design.
        QVERIFY(Symbols::design(u"no.such.symbol"_s) == nullptr);
        // Xmark drawn in a transparent tint leaves the image empty, so an unknown name must paint
        // nothing at all.
        QVERIFY(drawn(u"no.such.symbol"_s, 16, 1) == drawn(u"xmark"_s, 16, 1, Qt::transparent));
    }

    // Symbols that a view shows side by side, or that stand for different states, are told
    // apart at a glance.
    void differentMeaningsLookDifferent_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::newRow("plug, network tab") << u"powerplug"_s << u"network"_s;
        QTest::newRow("heater, thermometer") << u"heater.vertical"_s << u"thermometer"_s;
        QTest::newRow("thermometer, sensor") << u"thermometer"_s << u"sensor"_s;
        QTest::newRow("unknown, on") << u"circle.dotted"_s << u"circle.fill"_s;
        QTest::newRow("outage running, ended")
            << u"bolt.horizontal.circle.fill"_s << u"bolt.horizontal.circle"_s;
        QTest::newRow("missed, hung up") << u"phone.down.fill"_s << u"phone.down"_s;
        QTest::newRow("incoming, outgoing") << u"phone.arrow.down.left"_s << u"phone.arrow.up.right"_s;
        QTest::newRow("play, stop") << u"play.circle.fill"_s << u"stop.circle.fill"_s;
        QTest::newRow("router, trouble") << u"wifi.router"_s << u"wifi.exclamationmark"_s;
        QTest::newRow("wifi, trouble") << u"wifi"_s << u"wifi.exclamationmark"_s;
        QTest::newRow("watched, not") << u"star.fill"_s << u"star"_s;
        QTest::newRow("refresh, reconnect") << u"arrow.clockwise"_s << u"arrow.triangle.2.circlepath"_s;
        QTest::newRow("reconnect, restart") << u"arrow.triangle.2.circlepath"_s << u"restart"_s;
        QTest::newRow("plug, wake") << u"powerplug"_s << u"power"_s;
    }
    void differentMeaningsLookDifferent()
    {
        QFETCH(QString, one);
        QFETCH(QString, other);
        // Both sizes are compared at one pixel per point. More than a tenth of the painted pixels
        // must differ in coverage.
        for (const int size : {16, 22})
            QVERIFY2(difference(drawn(one, size, 1), drawn(other, size, 1)) > 0.1,
                     qPrintable(QString::number(size)));
    }

    // Drawn into a picture at twice the size, as the screenshot mode does, a symbol has the
    // detail of that size, whichever view draws it.
    void sharpAtTwiceTheSize_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("symbol") << u"symbol"_s;
        QTest::newRow("button") << u"button"_s;
        QTest::newRow("small button") << u"small button"_s;
        QTest::newRow("tab") << u"tab"_s;
        QTest::newRow("avatar") << u"avatar"_s;
    }
    void sharpAtTwiceTheSize()
    {
        QFETCH(QString, view);
        std::unique_ptr<QWidget> widget;
        if (view == u"symbol"_s) {
            widget = std::make_unique<SymbolView>(u"qrcode"_s, Look::Tone::Primary, 16);
        } else if (view == u"button"_s) {
            auto button = std::make_unique<SymbolButton>(u"qrcode"_s);
            button->setFlat(true);
            button->setIconSize(QSize(14, 14));
            widget = std::move(button);
        } else if (view == u"small button"_s) {
            auto button = std::make_unique<SymbolButton>(u"restart"_s);
            button->setSmall();
            widget = std::move(button);
        } else if (view == u"tab"_s) {
            widget = std::make_unique<MenuTabButton>(MenuTab::smarthome);
        } else {
            widget = std::make_unique<Avatar>(48);
        }
        // Each view takes its own preferred size before it is drawn.
        widget->resize(widget->sizeHint());
        QImage picture = renderedTwice(*widget);
        // The avatar's disc is drawn sharp anyway: only its middle holds the symbol.
        if (view == u"avatar"_s)
            picture = picture.copy(picture.rect().adjusted(30, 30, -30, -30));
        const double detailed = detailedBlocks(picture);
        // A picture drawn at one pixel per point and scaled up has only uniform blocks and gives
        // 0, so more than 0.3 shows real detail at double scale.
        QVERIFY2(detailed > 0.3, qPrintable(QString::number(detailed)));
    }

    // A button's symbol stands where the style puts a push button's icon, text or none.
    void buttonSymbolSitsWhereTheStylePutsIcons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("small");
        QTest::newRow("symbol only") << QString() << false;
        QTest::newRow("with text") << u"Neu verbinden"_s << false;
        QTest::newRow("small with text") << u"Protokoll"_s << true;
    }
    void buttonSymbolSitsWhereTheStylePutsIcons()
    {
        QFETCH(QString, text);
        QFETCH(bool, small);
        // The red tone lets inkOf find the symbol. The plain push button gets the same text, font,
        // icon size and size, with a red square as its icon, so its ink marks where the style puts
        // an icon.
        SymbolButton button(u"circle.fill"_s, text);
        if (small)
            button.setSmall();
        button.setTone(Look::Tone::Red);
        // The extra room leaves the style free space to place the content in, and both buttons
        // share it.
        button.resize(button.sizeHint() + QSize(40, 6));
        QPushButton plain(text);
        plain.setFont(button.font());
        plain.setIconSize(button.iconSize());
        QPixmap square(button.iconSize());
        square.fill(Qt::red);
        plain.setIcon(square);
        plain.resize(button.size());
        const QRect expected = inkOf(plain.grab().toImage());
        const QRect symbol = inkOf(button.grab().toImage());
        // An empty box here would mean the red square was never found, making both comparisons
        // meaningless.
        QVERIFY(!expected.isEmpty());
        // The symbol's own margin aside; a text in the same tone may follow it.
        const QString where = u"%1,%2 against %3,%4"_s.arg(symbol.left())
                                  .arg(symbol.center().y())
                                  .arg(expected.left())
                                  .arg(expected.center().y());
        // Only the left edge and the vertical centre are compared, because red text may widen the
        // symbol's box to the right. Two pixels of slack allow for the symbol's own margin.
        QVERIFY2(std::abs(symbol.left() - expected.left()) <= 2, qPrintable(where));
        QVERIFY2(std::abs(symbol.center().y() - expected.center().y()) <= 1, qPrintable(where));
    }

    // The whole table, light and dark, at the sizes the views use, for a person to look at.
    void picture()
    {
        QWidget sheet;
        auto* grid = new QGridLayout(&sheet);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(4);
        QStringList names = Symbols::names();
        names.sort();
        // The names fill two columns from the top down: 31 names give 16 rows, with names 0 to 15
        // in block 0 and 16 to 30 in block 5. Each block uses four of its five grid columns.
        const int rows = int((names.size() + 1) / 2);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const int row = int(i % rows), block = int(i / rows) * 5;
            grid->addWidget(new Text(names[i], Look::TextStyle::Caption2, Look::Tone::Secondary), row, block);
            grid->addWidget(new SymbolView(names[i], Look::Tone::Primary, 16), row, block + 1);
            grid->addWidget(new SymbolView(names[i], Look::Tone::Accent, 22), row, block + 2);
            grid->addWidget(new SymbolView(names[i], Look::Tone::Orange, 32), row, block + 3);
        }
        // An empty result from save fails the test.
        QVERIFY(!ViewShots::save(&sheet, u"symbols-light"_s, 1).isEmpty());
        QVERIFY(!ViewShots::save(&sheet, u"symbols-dark"_s, 2).isEmpty());
    }
};

QTEST_MAIN(TestSymbols)
#include "TestSymbols.moc"
