/*
 * Checks the menu and the separate windows through the accessibility interface and key clicks.
 * Helpers read each widget's accessible interface, walk its tree for controls whose role needs a
 * name but whose name is empty, and compare widget rectangles in window coordinates for reading
 * order. The Menu struct writes the tab to show into the settings before building the view, then
 * opens a MenuWindow around it and waits until it is active; cycle and tabTo move the focus by
 * sending keys to whichever widget holds it. Each test starts from cleared settings and a fresh
 * model filled with sample data.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/app/WindowRegistry.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTabBar.h"
#include "ui/menu/MenuTabButton.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/popup/CallPopupView.h"
#include "ui/settings/SettingsView.h"
#include "ui/tabs/CallListModel.h"
#include "ui/tabs/HostListModel.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/windows/LogView.h"
#include "ui/windows/QRWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface* reader(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString spoken(QObject* object)
{
    // The Name text is what a screen reader announces, and the tests identify focus stops by it.
    return reader(object)->text(QAccessible::Name);
}

QString where(QAccessibleInterface* control)
{
    // An interface may have no QObject behind it; such nodes are reported as "?".
    const QObject* object = control->object();
    return object ? QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName()
                  : u"?"_s;
}

// Controls a screen reader announces by name: a nameless one is read as "button" and nothing more.
bool needsName(QAccessible::Role role)
{
    // Only roles a user acts on are listed; labels, groups and other passive roles may stay
    // unnamed.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
        return true;
    default:
        return false;
    }
}

// The shown controls under `node` that need a name and have none, as "class objectName".
void nameless(QAccessibleInterface* node, QStringList& found, int depth = 0)
{
    // An invisible node is skipped with its whole subtree; the depth limit of 40 ends the walk on
    // a very deep or looping tree.
    if (!node || depth > 40 || node->state().invisible)
        return;
    // A name of spaces only counts as missing.
    if (needsName(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        found << where(node);
    for (int i = 0; i < node->childCount(); ++i)
        nameless(node->child(i), found, depth + 1);
}

// A rectangle in `window`'s coordinates.
QRect placed(const QWidget* widget, const QWidget* window)
{
    // mapTo of the origin gives the widget's top-left corner in the window; the size stays as it
    // is.
    return {widget->mapTo(window, QPoint()), widget->size()};
}

// Reading order: `b` starts below the middle of `a`, or stands beside it to the right.
bool readsAfter(const QRect& a, const QRect& b)
{
    // With a at (0,0) sized 100×20, its centre y is 9: a b whose top is 10 reads after a; a b from
    // y 5 to 14 has centre 9 inside 0..19 and reads after only if its left edge is at least 99.
    if (b.top() > a.center().y())
        return true;
    const bool sameLine = b.center().y() >= a.top() && b.center().y() <= a.bottom();
    return sameLine && b.left() >= a.right();
}

NetHost host(const QString& name, const QString& ip, const QString& iface, bool active, bool guest = false)
{
    // Every host built here has the same MAC, so a watched set holding that MAC marks any such
    // host as watched.
    return {.mac = u"02:00:00:00:00:01"_s,
            .ip = ip,
            .name = name,
            .active = active,
            .iface = iface,
            .guest = guest};
}

// A turn of the mouse wheel over `list`, a notch and a bit down.
void wheelDown(RowList* list)
{
    // An angle delta of -150 is more than one 120-unit notch, downwards; the pixel delta is left
    // empty.
    const QPointF at = QRectF(list->viewport()->rect()).center();
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -150), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, which is where a scroll area receives wheel events.
    QApplication::sendEvent(list->viewport(), &wheel);
}

} // namespace

// The menu and the windows as a screen reader and a keyboard user meet them: every control
// named, list rows read as sentences, Tab in the order things stand, arrows, Return, Escape.
class TestKeyboardAndScreenReader : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    std::unique_ptr<FritzModel> m_model;

    // Member order matters: opened exists before the view's callback can append to it, and view is
    // built before window, which takes it. The comma expression stores the tab setting before
    // MenuView is constructed, so the view opens on that tab. The callback captures this, so a
    // Menu must stay where it was made.
    struct Menu
    {
        QStringList opened;
        MenuView* view;
        MenuWindow window;

        explicit Menu(FritzModel& m, MenuTab shown)
            : view((Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(shown)),
                    new MenuView(m, [this](const QString& id) { opened << id; }))),
              window(view)
        {
            // A constructor cannot use QVERIFY, which returns from the function, so a menu that
            // never becomes active ends the test run instead.
            window.open({});
            if (!QTest::qWaitForWindowActive(&window))
                qFatal("the menu did not become active");
        }
        MenuTabButton* tab(MenuTab which) const
        {
            // Tab buttons are found by an objectName equal to the tab's raw value.
            return view->findChild<MenuTabButton*>(MenuTabs::rawValue(which));
        }
    };

    // The focus stops from the focused control round to it again, pressing `key`.
    static QList<QWidget*> cycle(Qt::Key key)
    {
        // The list starts with the widget focused at the start and does not repeat it at the end.
        QWidget* start = QApplication::focusWidget();
        QList<QWidget*> stops{start};
        for (int i = 0; i < 80; ++i) {
            // Keys go to the current focus widget each time, since the focus moves with every
            // press.
            QTest::keyClick(QApplication::focusWidget(), key);
            if (QApplication::focusWidget() == start)
                return stops;
            stops << QApplication::focusWidget();
        }
        // After 80 presses without coming round, an empty list is returned, which makes later size
        // and name checks fail.
        qWarning() << "the focus never came back";
        return {};
    }

    static QStringList names(const QList<QWidget*>& widgets)
    {
        QStringList list;
        for (QWidget* widget : widgets)
            list << spoken(widget);
        return list;
    }

    // Tabs to the first control of class `Control` named `name`.
    template <class Control> static Control* tabTo(const QString& name)
    {
        // The check comes before the key press, so an already focused match is returned without
        // moving; after 80 presses without a match the result is null.
        for (int i = 0; i < 80; ++i) {
            auto* control = qobject_cast<Control*>(QApplication::focusWidget());
            if (control && spoken(control) == name)
                return control;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // The phone, network and smart-home tabs show their content only with a password.
        FritzModel::sampleMode = true;
    }

    void init()
    {
        // Clears the stored tab and any other setting an earlier test left behind.
        SettingsSandbox::clear();
        m_model = std::make_unique<FritzModel>();
        SampleData::fill(*m_model);
    }

    void cleanup() { m_model.reset(); }

    void hostRowsReadAsSentences_data()
    {
        // The rows show the sentence rules: 802.11 is read as WLAN, Ethernet as LAN, another link
        // type is left out, an empty address is left out, a guest adds "Gast", and a watched host
        // ends with the reporting phrase.
        QTest::addColumn<NetHost>("host");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("active, wireless") << host(u"Laptop"_s, u"192.168.178.23"_s, u"802.11"_s, true)
                                          << false << u"Laptop, 192.168.178.23, WLAN, aktiv"_s;
        QTest::newRow("away, wired, watched")
            << host(u"NAS"_s, u"192.168.178.2"_s, u"Ethernet"_s, false) << true
            << u"NAS, 192.168.178.2, LAN, nicht aktiv, Kommen/Gehen wird gemeldet"_s;
        QTest::newRow("guest without address, other link")
            << host(u"Handy"_s, {}, u"HomePlug"_s, true, true) << false << u"Handy, Gast, aktiv"_s;
    }
    void hostRowsReadAsSentences()
    {
        QFETCH(NetHost, host);
        QFETCH(bool, watched);
        QFETCH(QString, sentence);
        HostListModel hosts;
        // The watched set holds the host's MAC or nothing.
        hosts.setHosts({host}, watched ? QSet<QString>{host.mac} : QSet<QString>{});
        const QModelIndex row = hosts.index(0);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), sentence);
        // Display text and accessible text must be the same sentence.
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(), sentence);
        // The star is the row's checked state.
        QVERIFY(hosts.flags(row).testFlag(Qt::ItemIsUserCheckable));
        // Watched maps to Checked, unwatched to Unchecked.
        QCOMPARE(row.data(Qt::CheckStateRole).value<Qt::CheckState>(), watched ? Qt::Checked : Qt::Unchecked);
    }

    void callRowsReadAsSentences_data()
    {
        QTest::addColumn<CallEntry>("call");
        QTest::addColumn<QString>("sentence");
        using Kind = CallEntry::Kind;
        // The expected sentence carries a place the entry does not hold, so the list model has to
        // derive it from the number; with neither name nor number the call reads as "Unbekannt".
        QTest::newRow("missed, named")
            << CallEntry{.kind = Kind::Missed,
                         .name = u"Jonas Brenner"_s,
                         .number = u"0221 4471930"_s,
                         .date = u"16.12.26 09:12"_s}
            << u"Verpasster Anruf, Jonas Brenner, 0221 4471930, Köln, 16.12.26 09:12"_s;
        QTest::newRow("outgoing, number only")
            << CallEntry{.kind = Kind::Outgoing, .number = u"**9"_s, .date = u"15.12.26 18:40"_s}
            << u"Ausgehender Anruf, **9, 15.12.26 18:40"_s;
        QTest::newRow("incoming, nobody known")
            << CallEntry{.kind = Kind::Incoming, .date = u"14.12.26 07:05"_s}
            << u"Eingehender Anruf, Unbekannt, 14.12.26 07:05"_s;
        QTest::newRow("rejected") << CallEntry{.kind = Kind::Rejected,
                                               .name = u"Umfrage"_s,
                                               .date = u"13.12.26"_s}
                                  << u"Abgewiesener Anruf, Umfrage, 13.12.26"_s;
    }
    void callRowsReadAsSentences()
    {
        QFETCH(CallEntry, call);
        QFETCH(QString, sentence);
        CallListModel calls;
        calls.setCalls({call});
        QCOMPARE(calls.index(0).data(Qt::DisplayRole).toString(), sentence);
        QCOMPARE(calls.index(0).data(Qt::AccessibleTextRole).toString(), sentence);
    }

    void everyMenuControlIsNamed_data()
    {
        QTest::addColumn<MenuTab>("tab");
        // One row per tab, named by the tab's raw value.
        for (const MenuTab tab : MenuTabs::allCases)
            QTest::newRow(MenuTabs::rawValue(tab).toLatin1()) << tab;
    }
    void everyMenuControlIsNamed()
    {
        QFETCH(MenuTab, tab);
        SampleData::ringSampleCall(*m_model); // the active call's row is in the menu too
        Menu menu(*m_model, tab);
        QStringList found;
        // The walk starts at the window, so tab bar, content and footer are all covered.
        nameless(reader(&menu.window), found);
        QCOMPARE(found, QStringList());
        // The lists read their rows by what they show.
        for (RowList* list : menu.view->findChildren<RowList*>()) {
            QAccessibleInterface* table = reader(list);
            // Each list has a first row, read as a list item by the same text its model displays.
            QVERIFY(table->childCount() > 0);
            QCOMPARE(table->child(0)->role(), QAccessible::ListItem);
            QCOMPARE(table->child(0)->text(QAccessible::Name), list->model()->index(0, 0).data().toString());
        }
    }

    void everyWindowControlIsNamed_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window : {"settings", "log", "qr", "popup"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void everyWindowControlIsNamed()
    {
        QFETCH(QString, window);
        // One log line, so the log window has a row to name.
        m_model->setDeviceLog({u"16.12.26 08:00:01 Internetverbindung wurde erfolgreich hergestellt."_s});
        SampleData::ringSampleCall(*m_model);
        SampleData::missSampleCall(*m_model); // the missed call shows all three buttons
        std::unique_ptr<QWidget> view;
        if (window == u"settings")
            view = std::make_unique<SettingsView>(*m_model);
        else if (window == u"log")
            view = std::make_unique<LogView>(*m_model);
        else if (window == u"qr")
            view = std::make_unique<QRWindow>(*m_model);
        else
            view = std::make_unique<CallPopupView>(*m_model);
        // Shown and exposed before the walk, since invisible nodes are skipped.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QStringList found;
        nameless(reader(view.get()), found);
        QCOMPARE(found, QStringList());
    }

    void theMenuOpensWithTheKeyboardAtTheSelectedTab()
    {
        Menu menu(*m_model, MenuTab::network);
        // The focus starts on the selected tab.
        QCOMPARE(QApplication::focusWidget(), menu.tab(MenuTab::network));
        QAccessibleInterface* tab = reader(menu.tab(MenuTab::network));
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QVERIFY(tab->state().selected);
        QVERIFY(tab->state().focused);
        // The bar reads as a page tab list, and only the selected tab is marked selected.
        QCOMPARE(reader(menu.view->findChild<MenuTabBar*>())->role(), QAccessible::PageTabList);
        QVERIFY(!reader(menu.tab(MenuTab::overview))->state().selected);
        // Escape still closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!menu.window.isVisible());
    }

    void tabWalksTheMenuInReadingOrder_data()
    {
        QTest::addColumn<MenuTab>("tab");
        for (const MenuTab tab : MenuTabs::allCases)
            QTest::newRow(MenuTabs::rawValue(tab).toLatin1()) << tab;
    }
    void tabWalksTheMenuInReadingOrder()
    {
        QFETCH(MenuTab, tab);
        // Built after the menu opened, the tab's content must still come right after the tab bar.
        Menu menu(*m_model, tab == MenuTab::overview ? MenuTab::system : MenuTab::overview);
        menu.tab(tab)->click();
        // Waits until the clicked tab shows as selected before putting the focus on it.
        QTRY_VERIFY(menu.tab(tab)->isSelected());
        menu.tab(tab)->setFocus(Qt::TabFocusReason);

        const QList<QWidget*> forward = cycle(Qt::Key_Tab);
        // More than four stops, so the order checks below have something to compare.
        QVERIFY(forward.size() > 4);
        // From the selected tab on, and round from the footer to the header.
        QCOMPARE(spoken(forward.last()), u"Aktualisieren"_s);
        QCOMPARE(spoken(forward[forward.size() - 2]), u"Beenden"_s);
        // Compares each pair of neighbouring stops except the last step from "Beenden" to
        // "Aktualisieren", which wraps back to the top.
        for (qsizetype i = 1; i < forward.size() - 1; ++i)
            QVERIFY2(readsAfter(placed(forward[i - 1], &menu.window), placed(forward[i], &menu.window)),
                     qPrintable(spoken(forward[i - 1]) + u" before "_s + spoken(forward[i])));
        // The selected tab is a stop exactly once and no other tab is a stop at all.
        QCOMPARE(forward.count(menu.tab(tab)), 1);
        for (const MenuTab other : MenuTabs::allCases)
            if (other != tab)
                QVERIFY(!forward.contains(menu.tab(other))); // the arrows move between tabs

        QList<QWidget*> backward = cycle(Qt::Key_Backtab);
        // Both cycles start at the tab; reversing all but the first stop turns [T, c, b, a] into
        // [T, a, b, c], which must equal the forward names.
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(names(backward), names(forward));
    }

    void tabWalksThePhoneTab()
    {
        Menu menu(*m_model, MenuTab::phone);
        // The full order of stops on the phone tab, repeated button names included, ending with
        // the wrap round to the header.
        QCOMPARE(
            names(cycle(Qt::Key_Tab)),
            QStringList({u"Telefon"_s, u"Nummer"_s, u"Nicht stören"_s, u"Abspielen"_s, u"Zurückrufen"_s,
                         u"Löschen"_s, u"Abspielen"_s, u"Zurückrufen"_s, u"Löschen"_s, u"Letzte Anrufe"_s,
                         u"Einstellungen …"_s, u"FRITZ!Box öffnen"_s, u"Beenden"_s, u"Aktualisieren"_s}));
    }

    void arrowsPickTheNeighbouringTab()
    {
        Menu menu(*m_model, MenuTab::overview);
        // Right from the overview tab selects the phone tab, stores it in the settings and moves
        // the focus along.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(Settings::shared().value(MenuTabs::settingKey).toString(), u"phone"_s);
        QCOMPARE(QApplication::focusWidget(), menu.tab(MenuTab::phone));
        QTRY_VERIFY(reader(menu.tab(MenuTab::phone))->state().selected);
        QVERIFY(!reader(menu.tab(MenuTab::overview))->state().selected);
        // Left from the first tab comes round to the last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        // Two presses of Left go from phone to overview and then round to system.
        QCOMPARE(Settings::shared().value(MenuTabs::settingKey).toString(), u"system"_s);
        QCOMPARE(QApplication::focusWidget(), menu.tab(MenuTab::system));
    }

    void arrowsMoveBetweenRowsAndSpaceWatches()
    {
        Menu menu(*m_model, MenuTab::network);
        // Reached from above, the list's current row is the first.
        auto* list = tabTo<RowList>(u"Geräte"_s);
        QVERIFY(list);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        const QModelIndex row = list->currentIndex();
        // Child 1 of the list's interface stands for the row now current.
        QAccessibleInterface* cell = reader(list)->child(1);
        QCOMPARE(cell->text(QAccessible::Name), row.data().toString());
        QVERIFY(cell->state().focused);
        const bool watched = row.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;

        // Space flips the watched state; the row text gains or loses the reporting phrase with it.
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_COMPARE(row.data(Qt::CheckStateRole).value<Qt::CheckState>(),
                     watched ? Qt::Unchecked : Qt::Checked);
        QVERIFY(row.data().toString().contains(u"Kommen/Gehen wird gemeldet"_s) != watched);
        // Return flips it back again.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(row.data(Qt::CheckStateRole).value<Qt::CheckState>(),
                     watched ? Qt::Checked : Qt::Unchecked);
        // Letters still find rows and press nothing.
        QTest::keyClick(list, Qt::Key_A);
        QCOMPARE(row.data(Qt::CheckStateRole).value<Qt::CheckState>(), watched ? Qt::Checked : Qt::Unchecked);
    }

    // A list scrolled with the wheel and then reached with Tab or Shift+Tab takes the focus on a
    // row in view, without scrolling, and the arrows go on from there.
    void tabComesToARowInView_data()
    {
        QTest::addColumn<MenuTab>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("calls, Tab") << MenuTab::phone << u"Letzte Anrufe"_s << Qt::Key_Tab;
        QTest::newRow("calls, Shift+Tab") << MenuTab::phone << u"Letzte Anrufe"_s << Qt::Key_Backtab;
        QTest::newRow("devices, Tab") << MenuTab::network << u"Geräte"_s << Qt::Key_Tab;
        QTest::newRow("devices, Shift+Tab") << MenuTab::network << u"Geräte"_s << Qt::Key_Backtab;
    }
    void tabComesToARowInView()
    {
        QFETCH(MenuTab, tab);
        QFETCH(QString, list);
        QFETCH(Qt::Key, key);
        QList<CallEntry> calls;
        QList<NetHost> hosts;
        // 40 calls and 40 hosts make both lists long enough to scroll.
        for (int i = 0; i < 40; ++i) {
            calls << CallEntry{.kind = CallEntry::Kind::Incoming, .number = u"030 %1"_s.arg(i)};
            hosts << host(u"Gerät %1"_s.arg(i), u"10.0.0.%1"_s.arg(i), u"Ethernet"_s, true);
        }
        m_model->setRecentCalls(calls);
        m_model->setHosts(hosts);
        Menu menu(*m_model, tab);
        RowList* rows = nullptr;
        // The list is found by its accessible name; if several match, the last one found is used.
        for (auto* found : menu.view->findChildren<RowList*>())
            if (found->accessibleName() == list)
                rows = found;
        QVERIFY(rows);
        // From below: the footer first, so the list is not passed on the way.
        QPushButton* footer = key == Qt::Key_Backtab ? tabTo<QPushButton>(u"Einstellungen …"_s) : nullptr;
        QScrollBar* bar = rows->verticalScrollBar();
        wheelDown(rows);
        // The scroll position the wheel left, which must be past the top and must not change when
        // the list takes the focus.
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        // A row counts as shown only if all of it lies in the viewport; an index past either end
        // is invalid and counts as not shown.
        const auto shown = [rows](int row) {
            const QModelIndex index = rows->model()->index(row, 0);
            return index.isValid() && rows->viewport()->rect().contains(rows->visualRect(index));
        };

        // Shift+Tab from the footer goes backwards into the list; Tab reaches it from above with
        // tabTo.
        if (footer)
            QTest::keyClick(footer, Qt::Key_Backtab);
        else
            QCOMPARE(tabTo<RowList>(list), rows);
        QCOMPARE(QApplication::focusWidget(), rows);
        const int current = rows->currentIndex().row();
        QVERIFY2(shown(current), qPrintable(QString::number(current)));
        // The first row in view from above, the last from below.
        QVERIFY(!shown(key == Qt::Key_Tab ? current - 1 : current + 1));
        // Taking the focus must not scroll the list.
        QCOMPARE(bar->value(), scrolled);
        // The screen reader sees that same row as focused.
        QVERIFY(reader(rows)->child(current)->state().focused);

        // Down goes on from the row in view, not from the top.
        QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(rows->currentIndex().row(), current + 1);
    }

    // A screen reader finds the current row focused while the list has the focus, and no row
    // once the focus went on; back in the list, the row it left is focused again.
    void aRowIsFocusedOnlyWithTheList()
    {
        Menu menu(*m_model, MenuTab::network);
        auto* list = tabTo<RowList>(u"Geräte"_s);
        QVERIFY(list);
        QTest::keyClick(list, Qt::Key_Down);
        // Child 1 is the row Down moved to.
        QVERIFY(reader(list)->child(1)->state().focused);

        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != list);
        // Once the focus has left the list, no row may read as focused.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            QVERIFY2(!reader(list)->child(row)->state().focused, qPrintable(QString::number(row)));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list);
        // Back in the list, the current row is still the one left.
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(reader(list)->child(1)->state().focused);
    }

    void switchesReadAsCheckBoxes()
    {
        Menu menu(*m_model, MenuTab::phone);
        auto* dnd = tabTo<ToggleSwitch>(u"Nicht stören"_s);
        QVERIFY(dnd);
        QAccessibleInterface* control = reader(dnd);
        // The switch reads as a checkable check box whose checked state follows the model's manual
        // do-not-disturb value.
        QCOMPARE(control->role(), QAccessible::CheckBox);
        QVERIFY(control->state().checkable);
        QCOMPARE(bool(control->state().checked), m_model->dndManual());

        const bool before = m_model->dndManual();
        // Space toggles the value in the model and in the reader's state; Return toggles it back.
        QTest::keyClick(dnd, Qt::Key_Space);
        QCOMPARE(m_model->dndManual(), !before);
        QCOMPARE(bool(control->state().checked), !before);
        QTest::keyClick(dnd, Qt::Key_Return);
        QCOMPARE(m_model->dndManual(), before);
        // A screen reader's own toggle asks the model the same way.
        control->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(m_model->dndManual(), !before);
        QCOMPARE(bool(control->state().checked), !before);
    }

    void returnPressesTheFocusedButton()
    {
        Menu menu(*m_model, MenuTab::overview);
        auto* settings = tabTo<QPushButton>(u"Einstellungen …"_s);
        QVERIFY(settings);
        QTest::keyClick(settings, Qt::Key_Return);
        // Return on the settings button calls the menu's open callback with the id "settings" and
        // nothing else.
        QCOMPARE(menu.opened, QStringList{u"settings"_s});
    }

    void escapeClosesTheWindowsButNotTheMenuWindow()
    {
        WindowRegistry windows;
        // Every window gets the same small content: a label and a button the focus can rest on.
        const auto content = [] {
            auto* view = new QWidget;
            auto* column = new QVBoxLayout(view);
            column->addWidget(new QLabel(u"Inhalt"_s));
            column->addWidget(new QPushButton(u"Knopf"_s));
            return view;
        };
        windows.add(u"settings"_s, {u"Zorvane Einstellungen"_s, content, {}});
        windows.add(u"log"_s, {u"Ereignisprotokoll"_s, content, QSize(640, 520)});
        windows.add(u"menu"_s, {u"Zorvane"_s, content, {}, true, false});
        for (const QString& id : {u"settings"_s, u"log"_s, u"menu"_s}) {
            // A QPointer reads null if Escape deletes the window, where a plain pointer would
            // dangle.
            QPointer<QWidget> window = windows.open(id);
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Escape closes or removes the settings and log windows; the menu window stays
            // visible.
            QCOMPARE(window.isNull() || !window->isVisible(), id != u"menu");
        }
    }

    void focusPictures()
    {
        // For a person to look at: where the keyboard is, light and dark.
        Menu menu(*m_model, MenuTab::network);
        const auto save = [&menu](const QString& name) {
            ViewShots::save(&menu.window, u"keyboard-"_s + name + u"-light"_s, 1);
            ViewShots::save(&menu.window, u"keyboard-"_s + name + u"-dark"_s, 2);
        };
        // Left and then Right end on the network tab again, with the focus brought there by keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        save(u"tab"_s);
        // Each tabTo is checked, so a control that is never reached stops the test before a wrong
        // picture is saved.
        QVERIFY(tabTo<QPushButton>(u"QR-Code für Zuhause, 2,4 GHz"_s));
        save(u"symbol-button"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        save(u"switch"_s);
        QVERIFY(tabTo<RowList>(u"Geräte"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        save(u"row"_s);
        QVERIFY(tabTo<QPushButton>(u"Beenden"_s));
        save(u"push-button"_s);
    }
};

QTEST_MAIN(TestKeyboardAndScreenReader)
#include "TestKeyboardAndScreenReader.moc"
