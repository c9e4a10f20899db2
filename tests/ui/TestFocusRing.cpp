#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/DesktopFont.h"
#include "support/DrawnText.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/widgets/ContentWindow.h"
#include "ui/widgets/RowList.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Where the keyboard is: a control by its name, or the first or last row of a list.
enum class At { control, firstRow, lastRow };

struct Place
{
    const char* name;
    MenuTab tab;
    At at;
};

// The control of that name the keyboard can go to in `view`.
QWidget* control(const QWidget& view, const char* name)
{
    for (QWidget* widget : view.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (widget->isVisibleTo(&view) && widget->isEnabled() && widget->focusPolicy() & Qt::TabFocus)
            return widget;
    return nullptr;
}

// The pixels in which the two pictures differ.
QRegion differing(const QImage& a, const QImage& b)
{
    QRegion pixels;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                pixels += QRect(x, y, 1, 1);
    return pixels;
}

} // namespace

// The ring that marks where the keyboard is never covers text, of the control or row it goes
// around nor of the ones beside it: rows keep their text clear of it, or it lies where they
// have none. Light and dark, at the design's font and at larger ones.
class TestFocusRing : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        FritzModel::sampleMode = true;
        // A steady text cursor, the same in both pictures.
        QApplication::setCursorFlashTime(0);
    }

    void ringKeepsOffText_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("appearance");
        QTest::addColumn<Place>("place");
        const Place places[] = {
            {"overview", MenuTab::overview, At::control},
            {"refresh", MenuTab::overview, At::control},
            {"openSettings", MenuTab::overview, At::control},
            {"openRouter", MenuTab::overview, At::control},
            {"quit", MenuTab::overview, At::control},
            {"dnd", MenuTab::phone, At::control},
            {"play", MenuTab::phone, At::control},
            {"callBack", MenuTab::phone, At::control},
            {"delete", MenuTab::phone, At::control},
            {"calls", MenuTab::phone, At::firstRow},
            {"calls", MenuTab::phone, At::lastRow},
            {"qr", MenuTab::network, At::control},
            {"switch", MenuTab::network, At::control},
            {"onlyActive", MenuTab::network, At::control},
            {"hosts", MenuTab::network, At::firstRow},
            {"hosts", MenuTab::network, At::lastRow},
            {"switch", MenuTab::smarthome, At::control},
            {"minus", MenuTab::smarthome, At::control},
            {"plus", MenuTab::smarthome, At::control},
            {"open", MenuTab::system, At::control},
            {"clear", MenuTab::system, At::control},
            {"log", MenuTab::system, At::control},
        };
        const char* rows[] = {"", ", first row", ", last row"};
        for (const int base : {12, 13, 16, 20})
            for (const int appearance : {1, 2})
                for (const Place& place : places)
                    QTest::addRow("%s%s in %s, %d px, %s", place.name, rows[int(place.at)],
                                  qPrintable(MenuTabs::rawValue(place.tab)), base,
                                  appearance == 1 ? "light" : "dark")
                        << base << appearance << place;
    }
    // The menu drawn with the ring and without it differs in the ring alone: nowhere in a text.
    void ringKeepsOffText()
    {
        QFETCH(int, base);
        QFETCH(int, appearance);
        QFETCH(Place, place);
        const auto restore = desktopFontOf(base);
        FritzModel model;
        SampleData::fill(model);
        model.setMonitorState(CallMonitor::State::connected());
        // Names with marks above their capitals, which reach to a row's top.
        QList<NetHost> hosts = model.hosts();
        for (NetHost& host : hosts)
            host.name = u"ÉÅ "_s + host.name;
        model.setHosts(hosts);
        QList<CallEntry> calls = model.recentCalls();
        for (CallEntry& call : calls)
            call.name = u"Ö"_s + call.name;
        model.setRecentCalls(calls);
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(place.tab));
        MenuView view(model, [](const QString&) {});
        Look::applyAppearance(&view, appearance);
        view.setAutoFillBackground(true);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        ContentWindow::settle(view);
        view.setFixedSize(ContentWindow::fitting(view));
        QTest::qWait(20);

        QWidget* focused = control(view, place.name);
        QVERIFY(focused);
        focused->setFocus(Qt::TabFocusReason);
        if (auto* list = qobject_cast<RowList*>(focused); list && place.at == At::lastRow) {
            // At the list's end, as far as it scrolls.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
            list->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        }
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        view.setAttribute(Qt::WA_KeyboardFocusChange, true);
        const QImage ringed = view.grab().toImage();
        view.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage plain = view.grab().toImage();

        const QRegion ring = differing(ringed, plain);
        QVERIFY2(!ring.isEmpty(), "no ring drawn");
        QStringList covered;
        for (const DrawnText& text : DrawnText::of(&view))
            if (ring.intersects(text.shown & text.ink))
                covered << text.text;
        if (!covered.isEmpty())
            ViewShots::saveImage(ringed, u"focus-ring-"_s + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u", "_s)));
    }
};

QTEST_MAIN(TestFocusRing)
#include "TestFocusRing.moc"
