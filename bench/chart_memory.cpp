// The memory the traffic charts cost: the menu (offscreen, overview tab, live view) with sample
// data, resident size before it was ever opened, open with the live chart, and 2 s after it
// closed; then the same after 20 more openings, and with the week chart as well.
#include "devmodes/SampleData.h"
#include "helpers/WidgetBenchApp.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/traffic/TrafficRules.h"

#include <QFile>
#include <QTest>
#include <QTextStream>

namespace {

// Resident and proportional set size in KiB.
std::pair<long, long> memory()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    rollup.open(QIODevice::ReadOnly);
    long rss = 0;
    long pss = 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "Rss:")
            rss = fields[1].toLong();
        if (fields.size() >= 2 && fields[0] == "Pss:")
            pss = fields[1].toLong();
    }
    return {rss, pss};
}

} // namespace

int main(int argc, char* argv[])
{
    WidgetBenchApp app(argc, argv);
    Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::overview));
    Settings::shared().setValue(TrafficRules::tabKey, 0);
    FritzModel model;
    SampleData::fill(model);
    MenuWindow menu(new MenuView(model, [](const QString&) {}));
    QTextStream out(stdout);
    const auto report = [&out](const char* when) {
        const auto [rss, pss] = memory();
        out << "  " << when << ": RSS " << double(rss) / 1024 << " MiB, PSS " << double(pss) / 1024
            << " MiB\n";
        out.flush();
    };
    const auto openAndClose = [&menu] {
        menu.open({});
        if (!QTest::qWaitForWindowExposed(&menu))
            qFatal("the menu is not shown");
        QTest::qWait(300);
        QTest::keyClick(&menu, Qt::Key_Escape);
    };
    out << "Memory of the traffic charts (menu offscreen, overview tab)\n";
    QTest::qWait(500);
    report("never opened");
    menu.open({});
    if (!QTest::qWaitForWindowExposed(&menu))
        qFatal("the menu is not shown");
    QTest::qWait(500);
    report("open, live chart shown");
    QTest::keyClick(&menu, Qt::Key_Escape);
    QTest::qWait(2000);
    report("closed 2 s ago");
    for (int round = 0; round < 20; ++round)
        openAndClose();
    QTest::qWait(2000);
    report("closed after 20 more openings");
    Settings::shared().setValue(TrafficRules::tabKey, 1);
    openAndClose();
    Settings::shared().setValue(TrafficRules::tabKey, 0);
    QTest::qWait(2000);
    report("closed after the week chart was shown too");
    return 0;
}
