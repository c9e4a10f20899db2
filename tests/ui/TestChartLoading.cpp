// Qt Charts comes into the process with the first chart on screen and leaves it when the menu
// closes. This test does not link Qt Charts, so the process maps it only through the plugin.
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/tabs/OverviewTab.h"
#include "ui/traffic/LiveChart.h"
#include "ui/traffic/LiveTrafficView.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/traffic/TrafficSection.h"
#include "ui/traffic/WeekChart.h"
#include "ui/traffic/WeekTrafficView.h"
#include "ui/widgets/SegmentedPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Whether a file whose name contains `name` is mapped into this process.
bool mapped(const QString& name)
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

const QString qtCharts = u"libQt6Charts.so"_s;
const QString plugin = u"zorvane-charts.so"_s;

bool drawsAChart(const ChartSlot* slot)
{
    return slot->drawn() && slot->drawn()->inherits("QChartView") && slot->drawn()->isVisible();
}

} // namespace

class TestChartLoading : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    std::unique_ptr<FritzModel> m_model;
    std::unique_ptr<MenuWindow> m_menu;

    TrafficSection* section() const { return m_menu->findChild<TrafficSection*>(); }
    void closeMenu() { QTest::keyClick(m_menu.get(), Qt::Key_Escape); }
    void openMenu()
    {
        m_menu->open({});
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void init()
    {
        SettingsSandbox::clear();
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::overview));
        m_model = std::make_unique<FritzModel>();
        SampleData::fill(*m_model);
        m_menu = std::make_unique<MenuWindow>(new MenuView(*m_model, [](const QString&) {}));
    }
    void cleanup()
    {
        m_menu.reset();
        m_model.reset();
        // Every test starts without the plugin.
        QTRY_VERIFY(!mapped(plugin));
    }

    void loadedOnlyWhileTheMenuShowsCharts()
    {
        QVERIFY(!mapped(qtCharts));
        // Polls before the menu was ever opened load nothing.
        emit m_model->historyChanged();
        QCoreApplication::processEvents();
        QVERIFY(!mapped(qtCharts));

        for (int round = 0; round < 3; ++round) {
            openMenu();
            LiveChart* live = section()->liveView()->chart();
            QVERIFY(drawsAChart(live));
            // What changed while the menu was closed.
            QCOMPARE(live->plot(), TrafficRules::ratePlot(m_model->rateHistory()));
            QVERIFY(mapped(qtCharts));
            QVERIFY(mapped(plugin));

            closeMenu();
            QVERIFY(!m_menu->isVisible());
            QVERIFY(!live->drawn());
            QTRY_VERIFY(!mapped(plugin));
            QVERIFY(!mapped(qtCharts));
            QList<RateSample> history = m_model->rateHistory();
            history.removeFirst();
            m_model->setRateHistory(history);
        }
    }

    void aTabChangeKeepsTheCharts()
    {
        openMenu();
        LiveChart* live = section()->liveView()->chart();
        const QWidget* drawn = live->drawn();
        QTest::mouseClick(section()->picker()->group()->button(1), Qt::LeftButton);
        QVERIFY(drawsAChart(section()->weekView()->chart()));
        // Hidden, not closed: back on the live view the same chart shows at once.
        QCOMPARE(live->drawn(), drawn);
        QTest::qWait(1200);
        QVERIFY(mapped(plugin));
        QTest::mouseClick(section()->picker()->group()->button(0), Qt::LeftButton);
        QCOMPARE(live->drawn(), drawn);
    }

    // The live chart hidden behind the week view goes with the week chart when the menu closes.
    void closingGivesUpHiddenChartsToo()
    {
        openMenu();
        LiveChart* live = section()->liveView()->chart();
        QTest::mouseClick(section()->picker()->group()->button(1), Qt::LeftButton);
        WeekChart* week = section()->weekView()->chart();
        QVERIFY(live->drawn() && week->drawn());
        closeMenu();
        QVERIFY(!live->drawn());
        QVERIFY(!week->drawn());
        QTRY_VERIFY(!mapped(plugin));
        // Opened again on the week view, only the week chart is made.
        openMenu();
        QVERIFY(drawsAChart(week));
        QVERIFY(!live->drawn());
    }

    // Opened soon after it closed, the menu finds the plugin still there.
    void reopenedAtOnceKeepsThePlugin()
    {
        openMenu();
        closeMenu();
        openMenu();
        QVERIFY(drawsAChart(section()->liveView()->chart()));
        QTest::qWait(1200);
        QVERIFY(mapped(plugin));
        closeMenu();
        QTRY_VERIFY(!mapped(plugin));
    }

    void aViewDestroyedWhileShownLetsThePluginGo()
    {
        openMenu();
        QVERIFY(mapped(plugin));
        m_menu.reset();
        QTRY_VERIFY(!mapped(plugin));
        QVERIFY(!mapped(qtCharts));
    }
};

QTEST_MAIN(TestChartLoading)
#include "TestChartLoading.moc"
