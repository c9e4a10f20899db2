/*
 * Tests the traffic section with Qt Test, starting with the pure rules in TrafficRules: which view
 * and segment a stored tab picks, peaks, axis labels, tick marks and weekday letters. The later
 * tests build the section on a model, inside a TabWindow or on its own. They inspect its charts,
 * rate bars, rows and notes through DrawnChart, findChild and signal spies. Before each test, init
 * clears the settings sandbox and makes a fresh model. The tests check several behaviours: only
 * the view on screen is built and updated, a poll replaces chart points in place rather than
 * rebuilding, an unchanged poll paints nothing, and a chart redrawn after a change of marks,
 * width, palette or font matches one made anew.
 */
#include "devmodes/SampleData.h"
#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/DrawnChart.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/TabWindow.h"
#include "ui/look/Look.h"
#include "ui/traffic/LiveChart.h"
#include "ui/traffic/LiveTrafficView.h"
#include "ui/traffic/RateBar.h"
#include "ui/traffic/TrackingNote.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/traffic/TrafficSection.h"
#include "ui/traffic/VolumePair.h"
#include "ui/traffic/VolumesView.h"
#include "ui/traffic/WeekChart.h"
#include "ui/traffic/WeekTrafficView.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/SegmentedPicker.h"
#include "ui/widgets/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

// Registering these types lets QTest::addColumn and QFETCH carry them as QVariant test data in the
// data-driven tests below.
Q_DECLARE_METATYPE(QList<RateSample>)
Q_DECLARE_METATYPE(TrafficCounter)
Q_DECLARE_METATYPE(TrafficRules::View)

namespace {
// What changes under a shown chart, which then has to draw its grid and marks where they now belong.
enum class Change { Marks, Width, Palette, Font };
} // namespace
// Q_DECLARE_METATYPE has to stand outside any namespace, so it follows the closing of the
// anonymous one; it lets Change be a column in the grid test.
Q_DECLARE_METATYPE(Change)

namespace {

// NaN and infinity feed the rows where labels must come out empty and tick marks fall back to
// their defaults.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Samples 3 s apart, the newest now; rates in Mbit/s.
QList<RateSample> history(const QList<std::pair<double, double>>& rates)
{
    // All samples are dated relative to one read of the clock, so their spacing is exactly 3 s.
    const QDateTime now = QDateTime::currentDateTime();
    QList<RateSample> samples;
    // The offset is 3 * (i - size + 1) seconds, so the last sample is now. With three rates, i =
    // 0, 1, 2 gives -6, -3 and 0 s. Rates are scaled by 1e6 to bits per second.
    for (qsizetype i = 0; i < rates.size(); ++i)
        samples.append({.date = now.addSecs(3 * (i - rates.size() + 1)),
                        .down = rates[i].first * 1e6,
                        .up = rates[i].second * 1e6});
    return samples;
}

// Days back from today, in GB received and sent.
TrafficCounter daysBack(const QList<std::pair<double, double>>& volumes)
{
    // Entry 0 is today and entry 1 yesterday, each keyed by TrafficCounter::dayKey. GB are scaled
    // by 1e9 to bytes before withSampleDays wraps the map into a counter.
    TrafficCounter::Days days;
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype back = 0; back < volumes.size(); ++back)
        days.insert(TrafficCounter::dayKey(now.addDays(-back)),
                    {volumes[back].first * 1e9, volumes[back].second * 1e9});
    return TrafficCounter::withSampleDays(days);
}

using Shown = TabWindow<TrafficSection>;

// Tab 0 gives the live view's chart and any other tab the week view's. The cast gives both
// branches of the conditional the common ChartSlot pointer type. For tab 1 the week view has to
// exist already, which holds only once it has been shown.
const ChartSlot* chartIn(TrafficSection* section, int tab)
{
    return tab == 0 ? static_cast<const ChartSlot*>(section->liveView()->chart())
                    : section->weekView()->chart();
}

// The chart as it would be painted now.
QImage pictureOf(const ChartSlot* slot)
{
    // grab renders the chart view into a pixmap, so two pictures differ whenever grid lines, marks
    // or colours were drawn differently.
    return DrawnChart(slot).view->grab().toImage();
}

// Copies a bar set's values in column order, so a whole row of bars can be compared against one
// expected list.
QList<double> values(const QBarSet* set)
{
    QList<double> result;
    for (int i = 0; i < set->count(); ++i)
        result << set->at(i);
    return result;
}

} // namespace

// Each test function gets a fresh model from init. The SettingsSandbox member keeps the tests'
// settings apart, and init clears it.
class TestTrafficSection : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // Held by unique_ptr so init can build a new model before every test and cleanup can destroy
    // it after, keeping rates and traffic from leaking between tests.
    std::unique_ptr<FritzModel> m_model;

    // A few samples and days, with the view of `tab` chosen.
    void fillCharts(int tab)
    {
        // The tab is stored before the section is built, so the section opens on it. The rates
        // peak at 30 Mbit/s down and today holds 2 GB received.
        Settings::shared().setValue(TrafficRules::tabKey, tab);
        m_model->setRateHistory(history({{10, 1}, {30, 2}, {20, 4}}));
        m_model->setTraffic(daysBack({{2, 1}, {3, 0.5}}));
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase() { Look::setUpApplication(); }

    void init()
    {
        // Clearing the stored settings matters because a tab stored by an earlier test would
        // otherwise pick the view.
        SettingsSandbox::clear();
        m_model = std::make_unique<FritzModel>();
    }
    void cleanup() { m_model.reset(); }

    // ---- Rules

    void views_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<TrafficRules::View>("view");
        QTest::addColumn<int>("segment");
        QTest::newRow("live") << 0 << TrafficRules::View::Live << 0;
        QTest::newRow("week") << 1 << TrafficRules::View::Week << 1;
        QTest::newRow("volumes") << 2 << TrafficRules::View::Volumes << 2;
        // Tabs outside 0 to 2, such as 7 or -1, still show the Volumes view, but their segment is
        // -1, so no picker segment is checked.
        QTest::newRow("unknown 7") << 7 << TrafficRules::View::Volumes << -1;
        QTest::newRow("negative") << -1 << TrafficRules::View::Volumes << -1;
    }
    void views()
    {
        QFETCH(int, tab);
        QFETCH(TrafficRules::View, view);
        QFETCH(int, segment);
        QCOMPARE(TrafficRules::view(tab), view);
        QCOMPARE(TrafficRules::segment(tab), segment);
    }

    void peak_data()
    {
        QTest::addColumn<QList<RateSample>>("samples");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("up");
        // A peak exists only when some download rate is above zero; uploads alone do not count, as
        // the 'downs all 0' row shows. Down and up peaks are taken separately, so they can come
        // from different samples: 80 from the second and 9 from the third.
        QTest::newRow("empty") << history({}) << false << 0.0 << 0.0;
        QTest::newRow("one sample") << history({{2, 0.5}}) << true << 2e6 << 5e5;
        QTest::newRow("one idle sample") << history({{0, 0}}) << false << 0.0 << 0.0;
        QTest::newRow("downs all 0, ups not") << history({{0, 3}, {0, 5}}) << false << 0.0 << 0.0;
        QTest::newRow("peaks from different samples")
            << history({{5, 1}, {80, 2}, {20, 9}, {3, 4}}) << true << 80e6 << 9e6;
        QTest::newRow("up peak 0") << history({{1, 0}, {2, 0}}) << true << 2e6 << 0.0;
    }
    void peak()
    {
        QFETCH(QList<RateSample>, samples);
        QFETCH(bool, shown);
        QFETCH(double, down);
        QFETCH(double, up);
        const auto peak = TrafficRules::peak(samples);
        QCOMPARE(peak.has_value(), shown);
        if (peak) {
            QCOMPARE(peak->down, down);
            QCOMPARE(peak->up, up);
        }
    }

    void axisLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("volume");
        // Rate labels truncate toward zero to whole numbers, so 12.9 gives 12 and -1.5 gives -1.
        // Volume labels keep one decimal below 10, with ties going to even (1.25 gives 1.2), and
        // are whole from 10 on. Values that are not finite, or too large for a long long, give an
        // empty string.
        QTest::newRow("0") << 0.0 << u"0"_s << u"0.0"_s;
        QTest::newRow("2.5") << 2.5 << u"2"_s << u"2.5"_s;
        QTest::newRow("0.2") << 0.2 << u"0"_s << u"0.2"_s;
        QTest::newRow("9.9") << 9.9 << u"9"_s << u"9.9"_s;
        QTest::newRow("1.25, a tie rounds to even") << 1.25 << u"1"_s << u"1.2"_s;
        QTest::newRow("10") << 10.0 << u"10"_s << u"10"_s;
        QTest::newRow("12") << 12.0 << u"12"_s << u"12"_s;
        QTest::newRow("12.9 truncated") << 12.9 << u"12"_s << u"12"_s;
        QTest::newRow("1500 without grouping") << 1500.0 << u"1500"_s << u"1500"_s;
        QTest::newRow("negative") << -1.5 << u"-1"_s << u"-1.5"_s;
        QTest::newRow("not a number") << notANumber << QString() << QString();
        QTest::newRow("infinite") << inf << QString() << QString();
        QTest::newRow("beyond a long long") << 1e19 << QString() << QString();
    }
    void axisLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, rate);
        QFETCH(QString, volume);
        QCOMPARE(TrafficRules::rateLabel(value), rate);
        QCOMPARE(TrafficRules::volumeLabel(value), volume);
    }

    void ticks_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("minStep");
        QTest::addColumn<QList<double>>("marks");
        // Marks always start at 0 and reach at least top. Without data, or for NaN, there are
        // three marks at minStep spacing. At 350 with step 1 they go 0, 200, 400, and a top of 0.3
        // gives just 0 and 1.
        QTest::newRow("no data, rates") << 0.0 << 1.0 << QList<double>{0, 1, 2};
        QTest::newRow("no data, volumes") << 0.0 << 0.1 << QList<double>{0, 0.1, 0.2};
        QTest::newRow("not a number") << notANumber << 1.0 << QList<double>{0, 1, 2};
        QTest::newRow("350 Mbit/s") << 350.0 << 1.0 << QList<double>{0, 200, 400};
        QTest::newRow("exactly on a mark") << 400.0 << 1.0 << QList<double>{0, 200, 400};
        QTest::newRow("below a whole Mbit/s") << 0.3 << 1.0 << QList<double>{0, 1};
        QTest::newRow("7 Mbit/s") << 7.0 << 1.0 << QList<double>{0, 5, 10};
        QTest::newRow("44 GB") << 44.1 << 0.1 << QList<double>{0, 20, 40, 60};
        QTest::newRow("2.5 GB") << 2.5 << 0.1 << QList<double>{0, 2, 4};
        QTest::newRow("tiny volumes") << 0.004 << 0.1 << QList<double>{0, 0.1};
    }
    void ticks()
    {
        QFETCH(double, top);
        QFETCH(double, minStep);
        QFETCH(QList<double>, marks);
        const QList<double> got = TrafficRules::ticks(top, minStep);
        QCOMPARE(got.size(), marks.size());
        // Marks are compared within 1e-9 because steps like 0.1 are not exact in binary floating
        // point; a failure prints the mark received.
        for (qsizetype i = 0; i < marks.size(); ++i)
            QVERIFY2(std::abs(got[i] - marks[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }

    void weekdays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("letter");
        // Each row picks a known weekday, and the letter is the first of its German name, so
        // Monday and Wednesday both give M.
        QTest::newRow("Montag") << QDate(2026, 11, 9) << u"M"_s;
        QTest::newRow("Dienstag") << QDate(2026, 11, 10) << u"D"_s;
        QTest::newRow("Mittwoch") << QDate(2026, 11, 11) << u"M"_s;
        QTest::newRow("Freitag") << QDate(2026, 11, 13) << u"F"_s;
        QTest::newRow("Sonntag") << QDate(2026, 11, 15) << u"S"_s;
    }
    void weekdays()
    {
        QFETCH(QDate, date);
        QFETCH(QString, letter);
        QCOMPARE(TrafficRules::weekday(date), letter);
    }

    void pickerChecksOneOrNone()
    {
        SegmentedPicker picker({u"a"_s, u"b"_s, u"c"_s});
        QSignalSpy picked(&picker, &SegmentedPicker::picked);
        // The sequence covers out-of-range indices above (5, 7) and below (-1), a repeat (1, 1)
        // and valid ones. Expected is the index itself when it lies in 0 to 2, else -1 with every
        // button unchecked.
        for (int index : {5, 1, 1, -1, 2, 7, -1}) {
            picker.setCurrent(index);
            const int expected = index >= 0 && index < 3 ? index : -1;
            QCOMPARE(picker.current(), expected);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(picker.group()->button(i)->isChecked(), i == expected);
        }
        // Only the user's choice is announced.
        QCOMPARE(picked.size(), 0);
        // After the setCurrent calls left the spy empty, a mouse click on the first button counts
        // as a user pick. It must be announced once, with index 0 as the signal's first argument.
        picker.show();
        QTest::mouseClick(picker.group()->button(0), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toInt(), 0);
    }

    // ---- Which view shows

    void storedTabPicksTheView_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("view");
        // With nothing stored, the live view and segment 0 are the default. A stored 7 shows the
        // volumes view with no segment checked.
        QTest::newRow("nothing stored") << QVariant() << 0 << u"liveView"_s;
        QTest::newRow("0") << QVariant(0) << 0 << u"liveView"_s;
        QTest::newRow("1") << QVariant(1) << 1 << u"weekView"_s;
        QTest::newRow("2") << QVariant(2) << 2 << u"volumesView"_s;
        QTest::newRow("7") << QVariant(7) << -1 << u"volumesView"_s;
    }
    void storedTabPicksTheView()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, checked);
        QFETCH(QString, view);
        if (stored.isValid())
            Settings::shared().setValue(TrafficRules::tabKey, stored);
        Shown shown(*m_model);
        QCOMPARE(shown.view->picker()->current(), checked);
        QCOMPARE(shown.view->picker()->group()->checkedId(), checked);
        // Only the view on screen has been made.
        const QList<QWidget*> made =
            shown.view->findChildren<QWidget*>(QRegularExpression(u"^(liveView|weekView|volumesView)$"_s));
        // The three views are found by object name. Exactly one must exist, be the one named in
        // the row and be visible.
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0]->objectName(), view);
        QVERIFY(made[0]->isVisible());
    }

    void chartsAreMadeOnlyWhenShown()
    {
        // Neither construction nor a history change with events processed creates a chart view
        // while the section is hidden. Showing it builds the live view with its single chart view,
        // and the week view is still not built.
        SampleData::fill(*m_model);
        TrafficSection section(*m_model);
        QVERIFY(section.findChildren<QChartView*>().isEmpty());
        emit m_model->historyChanged();
        QCoreApplication::processEvents();
        QVERIFY(section.findChildren<QChartView*>().isEmpty());
        section.show();
        QVERIFY(section.liveView());
        QCOMPARE(section.findChildren<QChartView*>().size(), 1);
        QVERIFY(!section.weekView());
    }

    void pickingStoresTheTab()
    {
        SampleData::fill(*m_model);
        Shown shown(*m_model);
        // Clicking segment 1 stores tab 1 and shows the week view. The live view stays in
        // existence but hidden, which is why liveView() can still be asked for visibility.
        QTest::mouseClick(shown.view->picker()->group()->button(1), Qt::LeftButton);
        QCOMPARE(Settings::shared().value(TrafficRules::tabKey).toInt(), 1);
        QVERIFY(shown.view->weekView() && shown.view->weekView()->isVisible());
        QVERIFY(!shown.view->liveView()->isVisible());
        QTest::mouseClick(shown.view->picker()->group()->button(2), Qt::LeftButton);
        QCOMPARE(Settings::shared().value(TrafficRules::tabKey).toInt(), 2);
        QVERIFY(shown.view->volumesView()->isVisible());
        QVERIFY(!shown.view->weekView()->isVisible());

        // A change of the setting elsewhere moves the picker with it.
        Settings::shared().setValue(TrafficRules::tabKey, 7);
        // QTRY_VERIFY keeps processing events until the picker follows the setting. A stored 7
        // clears the picker while the volumes view stays visible.
        QTRY_VERIFY(shown.view->picker()->current() == -1);
        QVERIFY(shown.view->volumesView()->isVisible());
        Settings::shared().setValue(TrafficRules::tabKey, 0);
        QTRY_VERIFY(shown.view->liveView()->isVisible());
        QCOMPARE(shown.view->picker()->current(), 0);
    }

    // ---- Live view

    void liveChartShowsTheHistory_data()
    {
        QTest::addColumn<QList<RateSample>>("samples");
        QTest::addColumn<bool>("collecting");
        QTest::addColumn<QString>("peak");
        QTest::addColumn<QStringList>("labels");
        // Fewer than two samples keep the 'collecting' notice visible. The peak row shows only
        // when some download rate is above zero, and rates below 1 Mbit/s are written in kbit/s.
        QTest::newRow("empty") << history({}) << true << QString() << QStringList{u"0"_s, u"1"_s, u"2"_s};
        QTest::newRow("one sample") << history({{12.5, 2}}) << true << u"↓ 12.5 Mbit/s  ↑ 2.0 Mbit/s"_s
                                    << QStringList{u"0"_s, u"10"_s, u"20"_s};
        QTest::newRow("downs all 0") << history({{0, 2}, {0, 4.5}}) << false << QString()
                                     << QStringList{u"0"_s, u"2"_s, u"4"_s, u"6"_s};
        QTest::newRow("several") << history({{100, 20}, {350, 40}, {250, 60}}) << false
                                 << u"↓ 350.0 Mbit/s  ↑ 60.0 Mbit/s"_s
                                 << QStringList{u"0"_s, u"200"_s, u"400"_s};
        QTest::newRow("below 1 Mbit/s") << history({{0.3, 0.05}, {0.2, 0.1}}) << false
                                        << u"↓ 300 kbit/s  ↑ 100 kbit/s"_s << QStringList{u"0"_s, u"1"_s};
    }
    void liveChartShowsTheHistory()
    {
        QFETCH(QList<RateSample>, samples);
        QFETCH(bool, collecting);
        QFETCH(QString, peak);
        QFETCH(QStringList, labels);
        m_model->setRateHistory(samples);
        // The current rates and their maxima are set apart from the history, because the rate bars
        // show these and not the samples.
        m_model->setDownRate(12e6);
        m_model->setMaxDown(250e6);
        m_model->setUpRate(2e6);
        m_model->setMaxUp(40e6);
        Shown shown(*m_model);
        LiveTrafficView* view = shown.view->liveView();
        const DrawnChart chart(view->chart());
        QLineSeries* down = chart.line(u"Download"_s);
        QLineSeries* up = chart.line(u"Upload"_s);
        QVERIFY(down && up && chart.area());
        QCOMPARE(chart.chart()->series().size(), 3);

        QCOMPARE(down->count(), samples.size());
        QCOMPARE(up->count(), samples.size());
        QCOMPARE(chart.area()->upperSeries(), down);
        QVERIFY(!chart.area()->lowerSeries());
        // Across the width from the oldest sample to the newest, in proportion to their times.
        for (qsizetype i = 0; i < samples.size(); ++i) {
            // x runs from 0 for the oldest sample to 1 for the newest, and a single sample sits at
            // 0. Three samples 3 s apart give 0, 0.5 and 1; y is the rate in Mbit/s.
            const double x = samples.size() < 2 ? 0.0 : double(i) / double(samples.size() - 1);
            QCOMPARE(down->at(i), QPointF(x, samples[i].down / 1e6));
            QCOMPARE(up->at(i), QPointF(x, samples[i].up / 1e6));
        }
        QCOMPARE(chart.valueLabels(), labels);
        QCOMPARE(chart.valueAxis()->alignment(), Qt::AlignRight);
        QCOMPARE(chart.valueAxis()->titleText(), u"Mbit/s"_s);
        // The live chart has a fixed height of 90, while the week chart is 100.
        QCOMPARE(view->chart()->height(), 90);
        QVERIFY(!chart.chart()->legend()->isVisible());

        auto* notice = view->findChild<Text*>(u"collecting"_s);
        QCOMPARE(notice->isVisible(), collecting);
        QCOMPARE(notice->text(), u"Sammle Daten …"_s);
        // The bars show the current rates whatever the history holds.
        QCOMPARE(view->downBar()->value(), 12e6);
        QCOMPARE(view->downBar()->max(), 250e6);
        QCOMPARE(view->downBar()->color(), Look::Tone::Blue);
        QCOMPARE(view->upBar()->value(), 2e6);
        QCOMPARE(view->upBar()->max(), 40e6);
        QCOMPARE(view->upBar()->color(), Look::Tone::Green);
        QCOMPARE(view->downBar()->findChild<Text*>(u"rate"_s)->text(), Fmt::rate(12e6));
        auto* peakRow = view->findChild<Row*>(u"peak"_s);
        QCOMPARE(peakRow->isVisible(), !peak.isEmpty());
        if (!peak.isEmpty())
            QCOMPARE(peakRow->valueText()->text(), peak);
    }

    void liveSeriesLookAsDesigned()
    {
        m_model->setRateHistory(history({{1, 1}, {2, 1}}));
        Shown shown(*m_model);
        // Judging by the expected colours, appearance 1 yields Look's light palette and appearance
        // 2 its dark one.
        Look::applyAppearance(&shown.window, 1);
        const DrawnChart chart(shown.view->liveView()->chart());
        QLineSeries* down = chart.line(u"Download"_s);
        QLineSeries* up = chart.line(u"Upload"_s);
        const QPalette light = Look::lightPalette();
        QCOMPARE(down->color(), Look::color(Look::Tone::Blue, light));
        QCOMPARE(up->color(), Look::color(Look::Tone::Green, light));
        QColor fill = Look::color(Look::Tone::Blue, light);
        // The area under the download line is filled with the download blue at alpha 0.35 and
        // drawn without an outline pen.
        fill.setAlphaF(0.35f);
        QCOMPARE(chart.area()->brush().color(), fill);
        QCOMPARE(chart.area()->pen().style(), Qt::NoPen);
        // One interpolation for all three: straight lines between samples.
        QCOMPARE(chart.area()->upperSeries()->type(), QAbstractSeries::SeriesTypeLine);
        QCOMPARE(chart.valueAxis()->labelsBrush().color(), Look::color(Look::Tone::Secondary, light));
        // Colours follow the appearance.
        Look::applyAppearance(&shown.window, 2);
        QCOMPARE(down->color(), Look::color(Look::Tone::Blue, Look::darkPalette()));
        QCOMPARE(chart.valueAxis()->labelsBrush().color(),
                 Look::color(Look::Tone::Secondary, Look::darkPalette()));
    }

    void aPollReplacesThePointsInPlace()
    {
        m_model->setRateHistory(history({{10, 1}, {20, 2}}));
        Shown shown(*m_model);
        const DrawnChart chart(shown.view->liveView()->chart());
        QLineSeries* down = chart.line(u"Download"_s);
        QChart* before = chart.chart();
        const QList<QAbstractSeries*> series = before->series();
        const QList<QAbstractAxis*> axes = before->axes();
        QSignalSpy replaced(down, &QXYSeries::pointsReplaced);
        QSignalSpy added(down, &QXYSeries::pointAdded);
        QSignalSpy removed(down, &QXYSeries::pointRemoved);

        // The new sample comes 6 s after the last one, so the times are 0, 3 and 9 s. Scaled to
        // the 9 s span, x becomes 0, 3/9 = 1/3 and 1.
        QList<RateSample> next = m_model->rateHistory();
        // A poll that came late: the points keep their distance in time.
        next.append({.date = next.last().date.addSecs(6), .down = 30e6, .up = 3e6});
        m_model->setRateHistory(next);
        m_model->setDownRate(30e6);
        m_model->setUpRate(3e6);
        // QTRY_COMPARE waits for the section to take in the new history before the points are
        // checked.
        QTRY_COMPARE(down->count(), 3);
        QCOMPARE(down->at(0), QPointF(0, 10));
        QCOMPARE(down->at(1), QPointF(1.0 / 3, 20));
        QCOMPARE(down->at(2), QPointF(1, 30));

        // The same QChart with the same series and axes, one pointsReplaced and no pointAdded or
        // pointRemoved signals together show that the points were swapped in a single replace.
        QCOMPARE(DrawnChart(shown.view->liveView()->chart()).chart(), before);
        QCOMPARE(before->series(), series);
        QCOMPARE(before->axes(), axes);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(added.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(shown.view->liveView()->downBar()->value(), 30e6);
        QCOMPARE(shown.view->liveView()->upBar()->value(), 3e6);
    }

    void anUnchangedPollPaintsNothing()
    {
        // For each tab, the section is shown and allowed 50 ms of first paints before counting
        // starts. Any paint caused by the unchanged data fails, naming the tab and the count.
        SampleData::fill(*m_model);
        for (int tab : {0, 1, 2}) {
            Settings::shared().setValue(TrafficRules::tabKey, tab);
            Shown shown(*m_model);
            QTest::qWait(50);
            PaintCounter paints(&shown.window);
            // The model announces a poll whose values are all as they were.
            m_model->setRateHistory(QList<RateSample>(m_model->rateHistory()));
            m_model->setTraffic(TrafficCounter(m_model->traffic()));
            emit m_model->internetChanged();
            QTest::qWait(50);
            QVERIFY2(paints.paints() == 0, qPrintable(u"tab %1: %2 paints"_s.arg(tab).arg(paints.paints())));
        }
    }

    void aHiddenViewDoesNoWork()
    {
        m_model->setRateHistory(history({{10, 1}, {20, 2}}));
        Shown shown(*m_model);
        QLineSeries* down = DrawnChart(shown.view->liveView()->chart()).line(u"Download"_s);
        // Switching to tab 1 hides the live view, so the following history change must not touch
        // its series.
        QTest::mouseClick(shown.view->picker()->group()->button(1), Qt::LeftButton);
        QSignalSpy replaced(down, &QXYSeries::pointsReplaced);
        m_model->setRateHistory(history({{5, 1}, {6, 1}, {7, 1}}));
        QTest::qWait(20);
        QCOMPARE(replaced.size(), 0);
        // Shown again, it catches up before it is painted.
        QTest::mouseClick(shown.view->picker()->group()->button(0), Qt::LeftButton);
        // The catch-up happens at the switch itself, without waiting, as one replace bringing the
        // three points.
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(down->count(), 3);
    }

    void aWindowShownAgainDrawsWhatChangedMeanwhile()
    {
        m_model->setRateHistory(history({{10, 1}, {20, 2}}));
        Shown shown(*m_model);
        LiveChart* live = shown.view->liveView()->chart();
        // While the window is hidden, drawn() reports false and the history changes underneath it.
        shown.window.hide();
        QVERIFY(!live->drawn());
        m_model->setRateHistory(history({{5, 1}, {6, 1}, {7, 1}}));
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const DrawnChart chart(live);
        QCOMPARE(chart.line(u"Download"_s)->count(), 3);
        QCOMPARE(chart.line(u"Download"_s)->at(2), QPointF(1, 7));
        // After the window is exposed, the new history is drawn: the last point is (1, 7), and a
        // top of 7 Mbit/s gives the marks 0, 5, 10.
        QCOMPARE(chart.valueLabels(), (QStringList{u"0"_s, u"5"_s, u"10"_s}));
        QCOMPARE(chart.line(u"Upload"_s)->color(), Look::color(Look::Tone::Green, shown.window.palette()));
    }

    // ---- Week view

    void weekChartShowsTheLastSevenDays_data()
    {
        // In 'a week and more', the eighth entry (99 GB) is older than a week and is dropped, and
        // today's 2.5 GB is the last column. The sums are 22.7 GB received and 4.75 GB sent. A top
        // of 12 gives the marks 0.0, 10, 20.
        QTest::addColumn<TrafficCounter>("traffic");
        QTest::addColumn<QList<double>>("down");
        QTest::addColumn<QList<double>>("up");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<bool>("note");
        // Today last; days older than a week play no part.
        QTest::newRow("a week and more")
            << daysBack({{2.5, 0.5}, {0, 0}, {12, 1}, {1, 1}, {0.2, 0}, {3, 2}, {4, 0.25}, {99, 99}})
            << QList<double>{4, 3, 0.2, 1, 12, 0, 2.5} << QList<double>{0.25, 2, 0, 1, 1, 0, 0.5}
            << QStringList{u"0.0"_s, u"10"_s, u"20"_s}
            << TrafficRules::arrows(Fmt::bytes(22.7e9), Fmt::bytes(4.75e9)) << true;
        // With only today recorded, the other six columns are 0, and a top of 2.5 gives the marks
        // 0.0, 2.0, 4.0.
        QTest::newRow("only today") << daysBack({{2.5, 0}}) << QList<double>{0, 0, 0, 0, 0, 0, 2.5}
                                    << QList<double>{0, 0, 0, 0, 0, 0, 0}
                                    << QStringList{u"0.0"_s, u"2.0"_s, u"4.0"_s}
                                    << TrafficRules::arrows(Fmt::bytes(2.5e9), Fmt::bytes(0)) << true;
        // Without any recorded day, all bars are 0, the marks fall back to 0.0, 0.1, 0.2 and the
        // tracking note is hidden.
        QTest::newRow("no day recorded") << TrafficCounter::withSampleDays({}) << QList<double>(7, 0.0)
                                         << QList<double>(7, 0.0) << QStringList{u"0.0"_s, u"0.1"_s, u"0.2"_s}
                                         << TrafficRules::arrows(Fmt::bytes(0), Fmt::bytes(0)) << false;
    }
    void weekChartShowsTheLastSevenDays()
    {
        QFETCH(TrafficCounter, traffic);
        QFETCH(QList<double>, down);
        QFETCH(QList<double>, up);
        QFETCH(QStringList, labels);
        QFETCH(QString, sum);
        QFETCH(bool, note);
        m_model->setTraffic(traffic);
        Settings::shared().setValue(TrafficRules::tabKey, 1);
        Shown shown(*m_model);
        WeekTrafficView* view = shown.view->weekView();
        const DrawnChart chart(view->chart());

        QVERIFY(chart.bars(u"Download"_s) && chart.bars(u"Upload"_s));
        QCOMPARE(values(chart.bars(u"Download"_s)), down);
        QCOMPARE(values(chart.bars(u"Upload"_s)), up);
        QCOMPARE(chart.bars(u"Download"_s)->color(), Look::color(Look::Tone::Blue, shown.window.palette()));
        QCOMPARE(chart.bars(u"Upload"_s)->color(), Look::color(Look::Tone::Green, shown.window.palette()));
        // Repeated weekday letters (two M, two D, two S) each show under their own column.
        QStringList weekdays;
        // The expected letters run from six days back to today, matching the column order oldest
        // first.
        for (int back = 6; back >= 0; --back)
            weekdays << TrafficRules::weekday(QDate::currentDate().addDays(-back));
        QCOMPARE(chart.dayLabels(), weekdays);
        QCOMPARE(chart.valueLabels(), labels);
        QCOMPARE(chart.valueAxis()->titleText(), u"GB"_s);
        QCOMPARE(chart.valueAxis()->alignment(), Qt::AlignRight);
        QCOMPARE(view->chart()->height(), 100);
        QVERIFY(!chart.chart()->legend()->isVisible());
        QCOMPARE(view->findChild<Row*>(u"weekSum"_s)->valueText()->text(), sum);
        auto* trackingNote = view->findChild<TrackingNote*>();
        QCOMPARE(trackingNote->isVisible(), note);
        // trackingSince is dereferenced only in rows where the note is expected, which are the
        // rows that recorded some day.
        if (note)
            QCOMPARE(trackingNote->text(), u"Erfasst seit "_s + *traffic.trackingSince());
    }

    void weekBarsChangeInPlace()
    {
        // Today's bar is column 6. Raising its download from 1 to 3 GB must keep the same bar set
        // and a single series in the chart. It must emit exactly one valueChanged, for index 6,
        // and no valuesAdded.
        m_model->setTraffic(daysBack({{1, 1}}));
        Settings::shared().setValue(TrafficRules::tabKey, 1);
        Shown shown(*m_model);
        const DrawnChart chart(shown.view->weekView()->chart());
        QBarSet* down = chart.bars(u"Download"_s);
        QSignalSpy changed(down, &QBarSet::valueChanged);
        QSignalSpy added(down, &QBarSet::valuesAdded);
        m_model->setTraffic(daysBack({{3, 1}}));
        QTRY_COMPARE(down->at(6), 3.0);
        QCOMPARE(chart.bars(u"Download"_s), down);
        QCOMPARE(chart.chart()->series().size(), 1);
        // Only today's bar changed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 6);
        QCOMPARE(added.size(), 0);
    }

    // ---- Both charts

    void aChangeDrawsTheGridWhereItNowBelongs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Change>("change");
        QTest::newRow("live, other marks") << 0 << Change::Marks;
        QTest::newRow("live, narrower") << 0 << Change::Width;
        QTest::newRow("live, dark") << 0 << Change::Palette;
        QTest::newRow("live, larger font") << 0 << Change::Font;
        QTest::newRow("week, other marks") << 1 << Change::Marks;
        QTest::newRow("week, larger font") << 1 << Change::Font;
    }
    void aChangeDrawsTheGridWhereItNowBelongs()
    {
        QFETCH(int, tab);
        QFETCH(Change, change);
        fillCharts(tab);
        const QPalette palette = QApplication::palette();
        const QFont font = QApplication::font();
        // The guard restores the application palette and font on every return, including one taken
        // by a failing QCOMPARE, so later tests start from the defaults.
        const auto restore = qScopeGuard([&] {
            QApplication::setPalette(palette);
            QApplication::setFont(font);
        });
        // The fresh section is given this width. Only the Width case changes it, fixing both
        // windows to 300.
        int width = 342;
        Shown shown(*m_model);
        const ChartSlot* chart = chartIn(shown.view, tab);
        // The short wait lets the first paint finish before the 'before' picture is taken.
        QTest::qWait(20);
        const QImage before = pictureOf(chart);

        switch (change) {
        case Change::Marks:
            // A rate of 300 Mbit/s and a day of 30 GB raise the top of both charts, so their axis
            // marks move.
            m_model->setRateHistory(history({{10, 1}, {300, 2}, {20, 4}}));
            m_model->setTraffic(daysBack({{2, 1}, {30, 0.5}}));
            break;
        case Change::Width:
            width = 300;
            shown.window.setFixedWidth(width);
            break;
        case Change::Palette:
            QApplication::setPalette(Look::darkPalette());
            break;
        case Change::Font: {
            QFont larger = font;
            larger.setPixelSize(QFontInfo(font).pixelSize() + 5);
            QApplication::setFont(larger);
            break;
        }
        }

        // A chart made anew for the changed state has nothing kept from before.
        QWidget fresh;
        // A layout without margins gives the fresh section the window's full width.
        auto* column = new QVBoxLayout(&fresh);
        column->setContentsMargins(0, 0, 0, 0);
        auto* section = new TrafficSection(*m_model);
        column->addWidget(section);
        fresh.setFixedWidth(width);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // The shown chart must end up pixel for pixel like one built from scratch under the new
        // state. It must also differ from the earlier picture, which proves the change was
        // visible.
        QTRY_COMPARE(pictureOf(chart), pictureOf(chartIn(section, tab)));
        QVERIFY(pictureOf(chart) != before);
    }

    // The screenshots draw at twice the pixels; pixels kept from the screen would show blurred.
    void twiceThePixelsDrawTheGridSharp_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("live") << 0;
        QTest::newRow("week") << 1;
    }
    void twiceThePixelsDrawTheGridSharp()
    {
        QFETCH(int, tab);
        fillCharts(tab);
        Shown shown(*m_model);
        QChartView* view = DrawnChart(chartIn(shown.view, tab)).view;
        QTest::qWait(20);

        // An image twice the view's size with device pixel ratio 2 makes render draw at double
        // scale. Resetting the ratio to 1 afterwards makes the comparison purely per pixel.
        QImage drawn(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(2);
        drawn.fill(Qt::transparent);
        static_cast<QWidget*>(view)->render(&drawn);
        drawn.setDevicePixelRatio(1);
        // The scene drawn item by item at that scale.
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHints(view->renderHints());
        // The expected image renders the visible part of the scene straight into the double-size
        // image with the view's render hints. Equality means the widget render drew at that scale
        // too, rather than enlarging screen-sized pixels.
        view->scene()->render(&painter, QRectF(expected.rect()),
                              QRectF(view->mapToScene(0, 0), QSizeF(view->viewport()->size())));
        painter.end();
        QCOMPARE(drawn, expected);
    }

    // ---- Volumes view

    void volumesShowEachPeriod()
    {
        // Days are inserted for today, yesterday and one month back, so today, yesterday, this
        // month and last month each hold data.
        const QDate today = QDate::currentDate();
        TrafficCounter::Days days;
        days.insert(TrafficCounter::dayKey(today.startOfDay()), {2e9, 1e8});
        days.insert(TrafficCounter::dayKey(today.addDays(-1).startOfDay()), {3e9, 2e8});
        days.insert(TrafficCounter::dayKey(today.addMonths(-1).startOfDay()), {7e9, 5e8});
        m_model->setTraffic(TrafficCounter::withSampleDays(days));
        m_model->setTotalRecv(1.84e12);
        m_model->setTotalSent(2.6e11);
        Settings::shared().setValue(TrafficRules::tabKey, 2);
        Shown shown(*m_model);
        VolumesView* view = shown.view->volumesView();
        // The expected period values come from the counter's own day and month accessors. Since
        // restart comes from the model's totals.
        const TrafficCounter& t = m_model->traffic();
        const QList<std::pair<QString, TrafficCounter::Volumes>> expected{
            {u"today"_s, t.day(0)},
            {u"yesterday"_s, t.day(1)},
            {u"thisMonth"_s, t.month(0)},
            {u"lastMonth"_s, t.month(1)},
            {u"sinceRestart"_s, {1.84e12, 2.6e11}},
        };
        for (const auto& [name, volumes] : expected) {
            auto* pair = view->findChild<VolumePair*>(name);
            QVERIFY2(pair, qPrintable(name));
            QCOMPARE(pair->received()->text(), u"↓ "_s + Fmt::bytes(volumes.first));
            QCOMPARE(pair->sent()->text(), u"↑ "_s + Fmt::bytes(volumes.second));
            QCOMPARE(pair->received()->tone(), Look::Tone::Blue);
            QCOMPARE(pair->sent()->tone(), Look::Tone::Green);
        }
        // This check ties today's row directly to the 2e9 bytes inserted, not only to day(0).
        QCOMPARE(view->findChild<VolumePair*>(u"today"_s)->received()->text(), u"↓ "_s + Fmt::bytes(2e9));
        QCOMPARE(view->findChild<TrackingNote*>()->text(), u"Erfasst seit "_s + *t.trackingSince());
        QVERIFY(view->findChild<TrackingNote*>()->isVisible());
    }

    void volumesWithoutAnyDay()
    {
        // With no day recorded, today still shows a formatted 0 and the tracking note stays
        // hidden.
        m_model->setTraffic(TrafficCounter::withSampleDays({}));
        Settings::shared().setValue(TrafficRules::tabKey, 2);
        Shown shown(*m_model);
        VolumesView* view = shown.view->volumesView();
        QCOMPARE(view->findChild<VolumePair*>(u"today"_s)->received()->text(), u"↓ "_s + Fmt::bytes(0));
        QVERIFY(!view->findChild<TrackingNote*>()->isVisible());
    }
};

// QTEST_MAIN provides main, which creates the application object and runs every private slot of
// this class as a test.
QTEST_MAIN(TestTrafficSection)
#include "TestTrafficSection.moc"
