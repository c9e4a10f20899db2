/*
 * Checks the menu's tab bar and the MenuTabs helpers. It covers each tab's raw name, title and
 * symbol, confirms that only exact raw names map back to a tab, and tests how MenuTabBar builds,
 * keeps and marks its buttons. The button tests read the bar's direct MenuTabButton children, so
 * they see the buttons in the order the bar added them. The picture test grabs the bar in light
 * and dark appearance and saves each image. It then reads pixels to find which button carries the
 * red dot and which sits on a tinted background.
 */
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuTabBar.h"
#include "ui/menu/MenuTabButton.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Whether a pixel within `area` of `picture` has the colour `colour`.
bool holds(const QImage& picture, const QRect& area, QRgb colour)
{
    // Both bounds are inclusive, as QRect's right() and bottom() are. A null QRect has right()
    // below left(), so it yields false without reading a pixel. The scan stops at the first
    // matching pixel.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixel(x, y) == colour)
                return true;
    return false;
}
} // namespace

class TestMenuTabBar : public QObject
{
    Q_OBJECT

    static QList<MenuTabButton*> buttons(const MenuTabBar& bar)
    {
        // Direct children only, so widgets nested inside a button are not counted and the list
        // holds just the tab buttons in child order.
        return bar.findChildren<MenuTabButton*>(Qt::FindDirectChildrenOnly);
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void tabs_data()
    {
        QTest::addColumn<MenuTab>("tab");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("overview") << MenuTab::overview << u"overview"_s << u"Übersicht"_s
                                  << u"gauge.with.dots.needle.33percent"_s;
        QTest::newRow("phone") << MenuTab::phone << u"phone"_s << u"Telefon"_s << u"phone"_s;
        QTest::newRow("network") << MenuTab::network << u"network"_s << u"Netz"_s << u"network"_s;
        QTest::newRow("smarthome") << MenuTab::smarthome << u"smarthome"_s << u"Smart Home"_s
                                   << u"powerplug"_s;
        QTest::newRow("system") << MenuTab::system << u"system"_s << u"System"_s << u"gearshape.2"_s;
    }
    void tabs()
    {
        QFETCH(MenuTab, tab);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        // Each row checks the mapping in both directions, so rawValue and fromRawValue must stay
        // inverse for every tab in the table.
        QCOMPARE(MenuTabs::rawValue(tab), raw);
        QCOMPARE(MenuTabs::fromRawValue(raw), tab);
        QCOMPARE(MenuTabs::title(tab), title);
        QCOMPARE(MenuTabs::icon(tab), icon);
    }

    void otherTextsNameNoTab_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("capital") << u"Overview"_s;
        QTest::newRow("title") << u"Telefon"_s;
        QTest::newRow("blank after") << u"phone "_s;
    }
    void otherTextsNameNoTab()
    {
        QFETCH(QString, text);
        // fromRawValue matches exactly. A capitalised name, the German title and a trailing blank
        // all yield no tab, and so does an empty string.
        QCOMPARE(MenuTabs::fromRawValue(text), std::nullopt);
    }

    void buttonsShareTheWidthAndReportPicks()
    {
        MenuTabBar bar;
        // 342 pixels split over five buttons is about 68.4 each, so rounding may leave one button
        // a pixel wider; this is why the width check below allows 1 pixel.
        bar.setFixedWidth(342);
        bar.setTabs({MenuTabs::allCases.begin(), MenuTabs::allCases.end()});
        bar.show();
        const QList<MenuTabButton*> all = buttons(bar);
        QCOMPARE(all.size(), 5);
        QCOMPARE(all.at(3)->text(), u"Smart Home"_s);
        for (MenuTabButton* button : all)
            QVERIFY2(std::abs(button->width() - all.first()->width()) <= 1, qPrintable(button->text()));

        QSignalSpy picked(&bar, &MenuTabBar::picked);
        // Between symbol and title counts too.
        QTest::mouseClick(all.at(2), Qt::LeftButton, {}, QPoint(all.at(2)->width() / 2, 22));
        // One click emits picked exactly once, and its first argument carries the tab of the third
        // button, network.
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().value<MenuTab>(), MenuTab::network);
        QVERIFY(!all.at(2)->isSelected()); // selected only once the choice is stored
    }

    void keepsButtonsWhileTheListStaysTheSame()
    {
        MenuTabBar bar;
        // Setting an equal list again must reuse the same button objects, compared by pointer;
        // only a changed list, like the longer one below, may create buttons.
        bar.setTabs({MenuTab::overview, MenuTab::phone});
        const QList<MenuTabButton*> before = buttons(bar);
        bar.setTabs({MenuTab::overview, MenuTab::phone});
        QCOMPARE(buttons(bar), before);
        bar.setTabs({MenuTab::overview, MenuTab::phone, MenuTab::smarthome});
        QCOMPARE(buttons(bar).size(), 3);
    }

    void selectionAndDotSurviveANewList()
    {
        MenuTabBar bar;
        bar.setTabs({MenuTab::overview, MenuTab::phone, MenuTab::system});
        bar.setSelected(MenuTab::system);
        bar.setPhoneDot(true);
        // Selection and the phone dot are set while only three tabs exist. The bar must carry both
        // onto the buttons of the longer list instead of resetting them.
        bar.setTabs({MenuTabs::allCases.begin(), MenuTabs::allCases.end()});
        for (MenuTabButton* button : buttons(bar)) {
            QCOMPARE(button->isSelected(), button->tab() == MenuTab::system);
            QCOMPARE(button->hasDot(), button->tab() == MenuTab::phone);
        }
        bar.setPhoneDot(false);
        // With all tabs set, index 1 is the phone button, just as index 3 is Smart Home in the
        // width test.
        QVERIFY(!buttons(bar).at(1)->hasDot());
    }

    void pictures()
    {
        MenuTabBar bar;
        bar.setFixedWidth(342);
        bar.setTabs({MenuTabs::allCases.begin(), MenuTabs::allCases.end()});
        bar.setSelected(MenuTab::phone);
        bar.setPhoneDot(true);
        for (const auto& [appearance, side] : {std::pair{1, "light"}, {2, "dark"}}) {
            // Appearance 1 is the light picture and 2 the dark one, as the label used in the file
            // name shows.
            const QImage picture = ViewShots::grab(&bar, appearance);
            ViewShots::saveImage(picture, u"menu-tabbar-"_s + QString::fromLatin1(side));
            // The red is taken from the bar's own palette, so it matches whichever appearance was
            // just grabbed.
            const QRgb red = Look::color(Look::Tone::Red, bar.palette()).rgba();
            QStringList dotted, tinted;
            for (const MenuTabButton* button : buttons(bar)) {
                const qreal ratio = picture.devicePixelRatio();
                // The grab is in device pixels, so the button's offset and size in the bar are
                // scaled by the picture's ratio. At ratio 2, a button at x 68 starts at x 136 in
                // the image.
                const QRect area(button->mapTo(&bar, QPoint()) * ratio, button->size() * ratio);
                if (holds(picture, area, red))
                    dotted << button->text();
                // Beside the symbol and the title, where only the background shows.
                if (picture.pixel(area.left() + 2, area.center().y()) != picture.pixel(0, 0))
                    tinted << button->text();
            }
            // The red dot on the phone tab alone, and the selected tab on its tinted ground.
            QCOMPARE(dotted, QStringList{u"Telefon"_s});
            // Both lists hold button texts in bar order, so any extra dotted or tinted button
            // makes the comparison fail.
            QCOMPARE(tinted, QStringList{u"Telefon"_s});
        }
    }
};

QTEST_MAIN(TestMenuTabBar)
#include "TestMenuTabBar.moc"
