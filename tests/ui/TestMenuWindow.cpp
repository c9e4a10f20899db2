/*
 * Tests MenuWindow, the frameless window that holds the menu content, and MenuPlacement, which
 * computes where that window opens. Placement cases pass a 370 by 500 menu, an icon rectangle and
 * the screen's free area to MenuPlacement::topLeft and compare the corner it returns. Window cases
 * wrap a fixed-width column in a MenuWindow and drive it with toggle(), key clicks and focus
 * changes. Positions are compared against MenuPlacement, using the primary screen's available
 * geometry.
 */
#include "ui/look/Look.h"
#include "ui/menu/MenuPlacement.h"
#include "ui/menu/MenuWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The window alone, with a stand-in content of a fixed width whose height can change.
class TestMenuWindow : public QObject
{
    Q_OBJECT

    struct Content
    {
        // The window receives this widget; the 370 width, the margins of 14 and one label give it
        // a known starting size.
        QWidget* widget = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(widget);
        Content()
        {
            widget->setFixedWidth(370);
            column->setContentsMargins(14, 14, 14, 14);
            column->addWidget(new QLabel(u"Kopf"_s));
        }
    };

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void placement_data()
    {
        const QRect screen(0, 0, 1920, 1080);
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect belowTopPanel(0, 28, 1920, 1052);
        // Expected corners keep 4 pixels from the edges. Below a top panel, y is 28 + 4 = 32; in
        // the middle, x 826 is the icon's QRect centre 1011 minus half of 370.
        QTest::newRow("top panel, middle") << QRect(1000, 2, 24, 24) << belowTopPanel << QPoint(826, 32);
        // At the right end, x 1546 is 1920 − 370 − 4; at the left end, x is 4.
        QTest::newRow("top panel, right end") << QRect(1890, 2, 24, 24) << belowTopPanel << QPoint(1546, 32);
        QTest::newRow("top panel, left end") << QRect(2, 2, 24, 24) << belowTopPanel << QPoint(4, 32);
        const QRect aboveBottomPanel(0, 0, 1920, 1040);
        // Above a bottom panel, the menu rests on the free area's bottom: 1040 − 500 − 4 gives y
        // 536.
        QTest::newRow("bottom panel") << QRect(1800, 1048, 24, 24) << aboveBottomPanel << QPoint(1546, 536);
        // Beside a side panel, the menu is centred on the icon vertically, 515 − 250 = 265, and x
        // is 48 + 4.
        QTest::newRow("left panel") << QRect(8, 500, 32, 32) << QRect(48, 0, 1872, 1080) << QPoint(52, 265);
        QTest::newRow("right panel") << QRect(1880, 20, 32, 32) << QRect(0, 0, 1872, 1080) << QPoint(1498, 4);
        // The free area covers the icon here, so the menu goes above it: 1050 − 500 − 4 gives y
        // 546.
        QTest::newRow("panel over the free area, bottom half")
            << QRect(1000, 1050, 24, 24) << screen << QPoint(826, 546);
        // A null icon rectangle puts the menu where the right end of a top panel would.
        QTest::newRow("no icon position: top-right corner") << QRect() << belowTopPanel << QPoint(1546, 32);
    }
    void placement()
    {
        QFETCH(QRect, icon);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(MenuPlacement::topLeft(QSize(370, 500), icon, available), topLeft);
    }

    void tallerThanTheScreenKeepsItsTopVisible()
    {
        const QPoint corner =
            MenuPlacement::topLeft(QSize(370, 2000), QRect(1800, 1048, 24, 24), QRect(0, 0, 1920, 1040));
        // A menu taller than the free area is pinned the gap below the top instead of being placed
        // above the icon.
        QCOMPARE(corner.y(), MenuPlacement::gap);
    }

    void opensAsLargeAsItsContentAndFollowsIt()
    {
        Content content;
        MenuWindow window(content.widget);
        window.toggle({});
        QVERIFY(window.isVisible());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.width(), 370);
        const int before = window.height();
        // On opening, the window takes the content's size hint, with the width held at 370.
        QCOMPARE(before, content.widget->sizeHint().height());
        QCOMPARE(window.pos(), MenuPlacement::topLeft(window.size(), {}, available()));

        auto* longText = new QLabel(u"Ein langer Hinweis, der in der festen Breite des Menüs auf mehrere "
                                    "Zeilen umbrechen muss, damit er ganz zu lesen ist."_s);
        longText->setWordWrap(true);
        content.column->addWidget(longText);
        QTRY_VERIFY(window.height() > before);
        QCOMPARE(window.width(), 370);
        // The wrapping label makes the height depend on the width, so the window follows
        // heightForWidth at 370.
        QCOMPARE(window.height(), content.widget->heightForWidth(370));
        longText->hide();
        // Hiding the label must shrink the window back to its first height.
        QTRY_COMPARE(window.height(), before);
    }

    void opensBesideTheIcon()
    {
        Content content;
        MenuWindow window(content.widget);
        const QRect icon(available().right() - 40, available().top(), 22, 22);
        window.toggle(icon);
        QCOMPARE(window.pos(), MenuPlacement::topLeft(window.size(), icon, available()));
    }

    void escapeClosesAndTheNextClickOpens()
    {
        Content content;
        MenuWindow window(content.widget);
        window.toggle({});
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Escape closes the menu, so the next toggle opens it rather than closing it.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        window.toggle({});
        QVERIFY(window.isVisible());
        window.toggle({}); // the click on an open menu closes it
        QVERIFY(!window.isVisible());
        window.toggle({});
        QVERIFY(window.isVisible());
    }

    void losingTheFocusCloses()
    {
        Content content;
        MenuWindow window(content.widget);
        QWidget elsewhere;
        elsewhere.show();
        window.toggle({});
        QVERIFY(QTest::qWaitForWindowActive(&window));

        elsewhere.activateWindow();
        QTRY_VERIFY(!window.isVisible());
        // The tray reports the click that took the focus: the menu stays closed.
        window.toggle({});
        QVERIFY(!window.isVisible());
        // A later click opens it again.
        QTest::qWait(MenuWindow::clickGraceMs + 50);
        window.toggle({});
        QVERIFY(window.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void ourQuestionKeepsItOpen()
    {
        Content content;
        MenuWindow window(content.widget);
        window.toggle({});
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A modal dialog of this application that takes the focus must not close the menu, unlike
        // the other window in the previous case.
        QDialog question;
        question.setModal(true);
        question.show();
        question.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&question));
        // The short wait gives a focus-driven close time to happen before the check.
        QTest::qWait(20);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestMenuWindow)
#include "TestMenuWindow.moc"
