/*
 * Checks the traffic rate bar and the section header. It covers the length of a bar's level for a
 * rate against a maximum, and that setting the same rate repaints nothing while a new rate
 * repaints and updates the rate text. It also checks that a section title is upper-cased and takes
 * a trailing view. Pictures in light and dark appearance are checked to keep within the width and
 * to draw each level at the length `RateBar::levelWidth` gives, which `drawnLevel` measures by
 * sampling the grabbed picture along each track.
 */
#include "support/PaintCounter.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/Look.h"
#include "ui/traffic/RateBar.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// How many pixels along the middle of `bar`'s track, in `picture` of `view`, have the level's
// colour.
int drawnLevel(const QImage& picture, const QWidget* view, const RateBar* bar)
{
    const auto* track = bar->findChild<QWidget*>(u"track"_s);
    // The sampled row is the track's vertical middle, mapped into `view` because the picture is of
    // the whole view.
    const QPoint start = track->mapTo(view, QPoint(0, track->height() / 2));
    const QRgb level = Look::color(bar->color(), track->palette()).rgba();
    // The picture may have more device pixels than logical ones. Each logical pixel's centre is
    // scaled and rounded, so with ratio 2 and start.x 10, x 0 reads device pixel 21.
    const qreal ratio = picture.devicePixelRatio();
    int count = 0;
    // Only exact matches with the level's colour count, so smoothed edge pixels are not counted.
    for (int x = 0; x < track->width(); ++x)
        count += picture.pixel(QPointF((start.x() + x + 0.5) * ratio, (start.y() + 0.5) * ratio).toPoint()) ==
                 level;
    return count;
}
} // namespace

class TestSmallViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void levelWidth_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("width");
        // All rows use a 200-long track: a quarter of the maximum gives 50, and a rate at or above
        // the maximum fills all 200.
        QTest::newRow("a quarter") << 25e6 << 100e6 << 50.0;
        QTest::newRow("full") << 100e6 << 100e6 << 200.0;
        QTest::newRow("twice the maximum") << 200e6 << 100e6 << 200.0;
        // No usable maximum and no usable rate all fall back to the least length of 4.
        QTest::newRow("no maximum") << 50e6 << 0.0 << 4.0;
        QTest::newRow("negative maximum") << 50e6 << -1.0 << 4.0;
        QTest::newRow("idle") << 0.0 << 100e6 << 4.0;
        // 1e6 of 100e6 would be 2 of 200, which is below the least length, so 4 is expected.
        QTest::newRow("tiny share") << 1e6 << 100e6 << 4.0;
        QTest::newRow("negative rate") << -5e6 << 100e6 << 4.0;
        QTest::newRow("rate not a number") << qQNaN() << 100e6 << 4.0;
    }
    void levelWidth()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(double, width);
        QCOMPARE(RateBar::levelWidth(200, value, max), width);
    }

    void rateBarRepaintsOnlyWhatChanged()
    {
        QWidget window;
        window.setFixedWidth(342);
        auto* column = new QVBoxLayout(&window);
        // With 312e6 of 1e9, the rate text reads 312.0 Mbit/s, with one decimal.
        auto* bar = new RateBar(u"↓"_s, 312e6, 1e9, Look::Tone::Blue);
        column->addWidget(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* rate = bar->findChild<Text*>(u"rate"_s);
        QCOMPARE(rate->text(), u"312.0 Mbit/s"_s);
        // Paints are counted only from here on, after the first exposure has drawn the bar.
        PaintCounter paints(bar);
        // Setting the very same rate and maximum must not lead to any paint within 20 ms.
        bar->setValue(312e6, 1e9);
        QTest::qWait(20);
        QCOMPARE(paints.paints(), 0);
        bar->setValue(48e6, 1e9);
        // `QTRY_VERIFY` waits for the repaint, which comes later than the `setValue` call.
        QTRY_VERIFY(paints.paints() > 0);
        QCOMPARE(rate->text(), u"48.0 Mbit/s"_s);
    }

    void sectionTitleIsUpperCasedAndTakesATrailingView()
    {
        Section2 section(u"Straße"_s);
        section.setTrailing(new SymbolView(u"info.circle"_s));
        // The expected title shows ß upper-cased to SS, not just the ASCII letters.
        QCOMPARE(section.findChild<Text*>()->text(), u"STRASSE"_s);
        QVERIFY(section.findChild<SymbolView*>());
    }

    void pictures()
    {
        // Each pair gives the appearance passed to `ViewShots::grab` and the suffix of the saved
        // file's name.
        for (const auto& [appearance, side] : {std::pair{1, "light"}, {2, "dark"}}) {
            QWidget tab;
            tab.setFixedWidth(370);
            auto* column = new QVBoxLayout(&tab);
            column->setContentsMargins(14, 14, 14, 14);
            auto* section = new Section2(u"Durchsatz"_s);
            section->setTrailing(new Text(u"Glasfaser"_s, Look::TextStyle::Caption2, Look::Tone::Secondary));
            section->addWidget(new RateBar(u"↓"_s, 312e6, 1e9, Look::Tone::Blue));
            section->addWidget(new RateBar(u"↑"_s, 41e6, 5e8, Look::Tone::Green));
            // A bar with no maximum is included, so the picture also shows the least length of 4.
            section->addWidget(new RateBar(u"↓"_s, 0, 0, Look::Tone::Blue));
            auto* row = new Row(u"Externe IP"_s);
            row->setValue(u"203.0.113.42"_s);
            section->addWidget(row);
            column->addWidget(section);
            const QImage picture = ViewShots::grab(&tab, appearance);
            ViewShots::saveImage(picture, u"small-views-"_s + QString::fromLatin1(side));
            QCOMPARE(partsBeyondTheWidth(&tab), QStringList());
            // Each level is drawn as long as its share of the track, the least of them 4 long (to
            // within its rounded, smoothed ends).
            for (const RateBar* bar : tab.findChildren<RateBar*>()) {
                const int width = bar->findChild<QWidget*>(u"track"_s)->width();
                const double expected = RateBar::levelWidth(width, bar->value(), bar->max());
                const int drawn = drawnLevel(picture, &tab, bar);
                QVERIFY2(std::abs(drawn - expected) <= 3, qPrintable(u"%1 of %2"_s.arg(drawn).arg(expected)));
            }
        }
    }
};

QTEST_MAIN(TestSmallViews)
#include "TestSmallViews.moc"
