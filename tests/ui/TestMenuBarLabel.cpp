/*
 * Checks the label shown in the system tray: which symbol a state picks, how down and up rates are
 * written, the face (symbol, rates and tooltip) built from a model, the drawn picture and its ink
 * against light and dark panels, and how a live label updates a tray icon. The pure functions are
 * tested with fixed rows. face and followsTheModel drive a FritzModel through setters and sample
 * data, so their steps run in order and each builds on the state left by the one before. Pictures
 * of the label on several panels are written to a shots folder.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"
#include "ui/app/MenuBarLabel.h"
#include "ui/look/Look.h"

#include <QDir>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers State with the meta-type system so it can serve as a column of test data.
Q_DECLARE_METATYPE(MenuBarLabel::State)

namespace {

using State = MenuBarLabel::State;

// A picture of the label on a panel of `panel`, as a person would look at it.
QImage onPanel(const QPixmap& label, const QColor& panel)
{
    // An opaque image the size of the label. Keeping the device pixel ratio makes the pixmap line
    // up one to one when drawn at the origin.
    QImage image(label.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(label.devicePixelRatio());
    // Filling before painting puts the panel colour under the label's translucent edges, as on
    // screen.
    image.fill(panel);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, label);
    return image;
}

void saveShot(const QImage& image, const QString& name)
{
    // Pictures go to a shots folder under the path in ZORVANE_BUILD_DIR; mkpath creates the folder
    // and does nothing if it already exists.
    const QString folder = qEnvironmentVariable("ZORVANE_BUILD_DIR") + u"/shots"_s;
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + u".png"_s);
}

} // namespace

class TestMenuBarLabel : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void symbol_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("symbol");
        const std::optional<bool> absent;
        // The rows pin the order of precedence: ringing, then an active call, then offline or
        // unreachable, then new messages, then the plain router. A value not yet known (absent)
        // never counts as a failure, so start-up with messages shows the tape.
        QTest::newRow("ringing wins over everything")
            << State{true, true, false, false, 3} << u"phone.arrow.down.left.fill"_s;
        QTest::newRow("active call") << State{false, true, true, true, 2} << u"phone.fill"_s;
        QTest::newRow("active call while unreachable")
            << State{false, true, false, false, 0} << u"phone.fill"_s;
        QTest::newRow("new messages") << State{false, false, true, true, 1} << u"recordingtape"_s;
        QTest::newRow("new messages at start-up")
            << State{false, false, absent, absent, 2} << u"recordingtape"_s;
        QTest::newRow("fine") << State{false, false, true, true, 0} << u"wifi.router"_s;
        QTest::newRow("both still absent") << State{false, false, absent, absent, 0} << u"wifi.router"_s;
        QTest::newRow("online, reachable absent") << State{false, false, true, absent, 0} << u"wifi.router"_s;
        QTest::newRow("offline") << State{false, false, false, true, 0} << u"wifi.exclamationmark"_s;
        QTest::newRow("offline, reachable absent")
            << State{false, false, false, absent, 0} << u"wifi.exclamationmark"_s;
        // Unreachable outranks waiting messages: a failed poll shows the warning even with four
        // new ones.
        QTest::newRow("last poll failed, messages waiting")
            << State{false, false, true, false, 4} << u"wifi.exclamationmark"_s;
    }
    void symbol()
    {
        QFETCH(State, state);
        QFETCH(QString, symbol);
        QCOMPARE(MenuBarLabel::symbol(state), symbol);
    }

    void rateText_data()
    {
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("up");
        QTest::addColumn<QString>("text");
        // Rates are in bits per second: 312e6 is written 312M and 850e3 is written 850k, while
        // zero is written in kilobits as 0k.
        QTest::newRow("megabits") << 312e6 << 41e6 << u"↓312M ↑41M"_s;
        QTest::newRow("kilobits") << 850e3 << 12e3 << u"↓850k ↑12k"_s;
        QTest::newRow("idle") << 0.0 << 0.0 << u"↓0k ↑0k"_s;
    }
    void rateText()
    {
        QFETCH(double, down);
        QFETCH(double, up);
        QFETCH(QString, text);
        QCOMPARE(MenuBarLabel::rateText(down, up), text);
    }

    // The rates show only with the setting and without a call; the tooltip has them whenever
    // no call is active, and names the state.
    void face()
    {
        // Each step changes the model and builds a fresh face, so later checks rely on the state
        // left by earlier ones.
        FritzModel model;
        model.setShowRateInMenuBar(false);
        model.setReachable(true);
        model.setOnlineState(true);
        model.setDownRate(312e6);
        model.setUpRate(41e6);
        MenuBarLabel::Face face = MenuBarLabel::face(model);
        QCOMPARE(face.symbol, u"wifi.router"_s);
        // With the setting off, the rates stay out of the label but still form the tooltip's last
        // line.
        QCOMPARE(face.rates, QString());
        QCOMPARE(face.toolTip, u"Zorvane\nVerbunden\n↓312M ↑41M"_s);

        model.setShowRateInMenuBar(true);
        QCOMPARE(MenuBarLabel::face(model).rates, u"↓312M ↑41M"_s);

        // A ringing call removes the rates from both the label and the tooltip.
        SampleData::ringSampleCall(model);
        face = MenuBarLabel::face(model);
        QCOMPARE(face.symbol, u"phone.arrow.down.left.fill"_s);
        QCOMPARE(face.rates, QString());
        QCOMPARE(face.toolTip, u"Zorvane\nEingehender Anruf"_s);

        // After the missed sample call a call still counts as active, so the phone symbol shows;
        // the live calls and the active id are cleared next.
        SampleData::missSampleCall(model);
        face = MenuBarLabel::face(model);
        QCOMPARE(face.symbol, u"phone.fill"_s);
        QCOMPARE(face.rates, QString());

        model.setLiveCalls({});
        model.setActiveCallID(std::nullopt);
        model.setReachable(false);
        model.setDownRate(0);
        model.setUpRate(0);
        face = MenuBarLabel::face(model);
        QCOMPARE(face.symbol, u"wifi.exclamationmark"_s);
        // Unreachable with the setting on: rates show as 0k even with no traffic, and the tooltip
        // names the unreachable router.
        QCOMPARE(face.rates, u"↓0k ↑0k"_s);
        QCOMPARE(face.toolTip, u"Zorvane\nFRITZ!Box nicht erreichbar\n↓0k ↑0k"_s);

        model.setReachable(true);
        model.setOnlineState(false);
        SampleData::fill(model);
        // Set again after SampleData::fill, so the tooltip is read with the connection down
        // whatever fill stored; the expected text counts one new message and the sample rates.
        model.setOnlineState(false);
        QCOMPARE(MenuBarLabel::face(model).toolTip,
                 u"Zorvane\nInternet getrennt\nAnrufbeantworter: 1 neu\n↓312M ↑41M"_s);
    }

    // The symbol is a silhouette in the tint, the rates sit beside it at the same height, and
    // changing digits never change the width.
    void picture()
    {
        // Ink chosen for a black panel, which the tint rows show to be light.
        const QColor ink = MenuBarLabel::tint(Qt::black);
        const QPixmap alone = MenuBarLabel::draw(u"wifi.router"_s, {}, 22, ink, 2);
        // 22 logical pixels at device ratio 2 give a 44 × 44 pixmap when no rates are drawn.
        QCOMPARE(alone.size(), QSize(44, 44));
        const QPixmap wide = MenuBarLabel::draw(u"wifi.router"_s, u"↓111M ↑11M"_s, 22, ink, 2);
        QCOMPARE(wide.height(), 44);
        QVERIFY(wide.width() > 44 * 3);
        // Wide and narrow digits give the same width, so the label keeps its size as the rates
        // change.
        QCOMPARE(MenuBarLabel::draw(u"wifi.router"_s, u"↓888M ↑88M"_s, 22, ink, 2).width(), wide.width());

        const QImage image = wide.toImage().convertToFormat(QImage::Format_ARGB32);
        int textInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only near-opaque pixels are judged, because anti-aliased edges are blended with
                // transparency.
                if (pixel.alpha() < 200)
                    continue;
                QVERIFY2(std::abs(pixel.lightness() - ink.lightness()) < 16, qPrintable(pixel.name()));
                // Counts ink to the right of the symbol's 44 pixels plus a 6 pixel gap, where the
                // rates are drawn; more than 100 such pixels shows the text is there.
                textInk += x >= 44 + 6 ? 1 : 0;
            }
        QVERIFY(textInk > 100);
    }

    void tint_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<bool>("lightInk");
        QTest::newRow("black panel") << QColor(Qt::black) << true;
        QTest::newRow("dark grey panel") << QColor(0x30, 0x30, 0x30) << true;
        QTest::newRow("deep blue panel") << QColor(0x1a, 0x23, 0x7e) << true;
        QTest::newRow("white panel") << QColor(Qt::white) << false;
        QTest::newRow("light grey panel") << QColor(0xd6, 0xd6, 0xd6) << false;
    }
    // Ink far from the panel, whichever way the panel goes.
    void tint()
    {
        QFETCH(QColor, panel);
        QFETCH(bool, lightInk);
        const QColor ink = MenuBarLabel::tint(panel);
        QCOMPARE(ink.lightnessF() > 0.5, lightInk);
        // The ink lies on the other side of mid lightness from the panel and more than half the
        // lightness range away from it; a light grey panel at about 0.84 thus needs ink below
        // 0.34.
        QVERIFY(std::abs(ink.lightnessF() - panel.lightnessF()) > 0.5);

        const QPixmap label =
            MenuBarLabel::draw(u"wifi.router"_s, MenuBarLabel::rateText(312e6, 41e6), 24, ink, 2);
        // Saved under the row's tag with spaces turned into hyphens, for example
        // menubarlabel-black-panel.
        saveShot(onPanel(label, panel),
                 u"menubarlabel-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // The tray gets a new picture only when the symbol changes; the tooltip follows the rates.
    void followsTheModel()
    {
        FritzModel model;
        model.setShowRateInMenuBar(true);
        model.setReachable(true);
        model.setOnlineState(true);
        QSystemTrayIcon tray;
        // The label reacts to the model and sets the tray's icon and tooltip itself; an icon is
        // already present right after construction.
        MenuBarLabel label(model, tray);
        QVERIFY(!tray.icon().isNull());
        // The cache key changes whenever a new icon is set, so comparing keys shows whether the
        // picture was replaced.
        const qint64 first = tray.icon().cacheKey();

        model.setDownRate(20e6);
        QTRY_COMPARE(tray.toolTip(), u"Zorvane\nVerbunden\n↓20M ↑0k"_s);
        // A tray that squares its icons shows no rates: the picture stays.
        QCOMPARE(tray.icon().cacheKey(), first);

        // Setting values the model already holds must not redraw the icon; the short wait gives
        // any queued update time to arrive.
        model.setReachable(true);
        model.setDownRate(20e6);
        QTest::qWait(20);
        QCOMPARE(tray.icon().cacheKey(), first);

        // Losing the router changes the symbol, and so the icon, while the tooltip keeps the last
        // rates.
        model.setReachable(false);
        QTRY_VERIFY(tray.icon().cacheKey() != first);
        QCOMPARE(tray.toolTip(), u"Zorvane\nFRITZ!Box nicht erreichbar\n↓20M ↑0k"_s);
    }
};

QTEST_MAIN(TestMenuBarLabel)
#include "TestMenuBarLabel.moc"
