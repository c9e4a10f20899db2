/*
 * Tests MenuView, the menu's content, against a FritzModel that each case builds afresh inside a
 * cleared settings sandbox. The cases read the view from outside: which tab view classes exist,
 * whether a Text named "gate" shows a lock hint or an error, which MenuTabButton is selected or
 * dotted, and what the stored tab setting holds. The usual order is to store a tab, build a Menu,
 * show it, and then change the model. Checks that follow a model change poll with QTRY_ macros, so
 * the view may update later rather than at once. The last cases put the view in a MenuWindow to
 * check its height and to save light and dark pictures.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/StoredPassword.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/menu/ActiveCallRow.h"
#include "ui/menu/MenuTabButton.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/widgets/Text.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestMenuView : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // Recreated in init and dropped in cleanup, so no model state carries over between cases.
    std::unique_ptr<FritzModel> m_model;

    FritzModel& model() { return *m_model; }

    static QString className(const QWidget* widget)
    {
        return QString::fromLatin1(widget->metaObject()->className());
    }

    // The tab views that exist inside `view`.
    static QList<QWidget*> tabWidgets(const QWidget& view)
    {
        // Matched by class name rather than by type, so the test compiles without any of the tab
        // view headers.
        static const QStringList names{u"OverviewTab"_s, u"PhoneTab"_s, u"NetworkTab"_s, u"SmartHomeTab"_s,
                                       u"SystemTab"_s};
        QList<QWidget*> found;
        for (QWidget* widget : view.findChildren<QWidget*>())
            if (names.contains(className(widget)))
                found << widget;
        return found;
    }
    static QStringList tabViews(const QWidget& view)
    {
        QStringList names;
        for (const QWidget* widget : tabWidgets(view))
            names << className(widget);
        return names;
    }

    // What the content shows: "lock", "error" or the tab view's class.
    static QString shown(const QWidget& view)
    {
        // The gate Text takes the place of the tab content, and its orange tone is what tells an
        // auth error apart from the lock hint.
        if (const Text* gate = view.findChild<Text*>(u"gate"_s))
            return gate->tone() == Look::Tone::Orange ? u"error"_s : u"lock"_s;
        const QStringList tabs = tabViews(view);
        // Several views are joined, for example "OverviewTab+PhoneTab", so a leftover view fails a
        // comparison visibly; no view at all gives an empty string.
        return tabs.size() == 1 ? tabs.first() : tabs.join(u'+');
    }

    static MenuTabButton* button(const QWidget& view, MenuTab tab)
    {
        // Buttons are found by object name, which is the tab's raw value such as "phone"; a tab
        // that is not offered yields null.
        return view.findChild<MenuTabButton*>(MenuTabs::rawValue(tab));
    }

    static void store(MenuTab tab)
    {
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(tab));
    }
    // Returns an invalid QVariant when nothing is stored under the key.
    static QVariant stored() { return Settings::shared().value(MenuTabs::settingKey); }

    struct Menu
    {
        // Declared before view, so it is built first and destroyed last; the view's callback
        // writes into it for the view's whole lifetime.
        QStringList opened;
        MenuView view;
        // Records each id the view asks to open, such as "settings" from the footer button.
        explicit Menu(FritzModel& m) : view(m, [this](const QString& id) { opened << id; }) {}
    };

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void init()
    {
        // Settings and the stored password are cleared before the model is built, so every case
        // starts from empty stores.
        SettingsSandbox::clear();
        StoredPassword::clear();
        m_model = std::make_unique<FritzModel>();
    }

    void cleanup()
    {
        // The last save has reached the store before the next case begins: its change would reach
        // the next case's model.
        QTRY_COMPARE(StoredPassword::read(), m_model->password());
        m_model.reset();
    }

    void needsAuth_data()
    {
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<std::optional<QString>>("authError");
        QTest::addColumn<MenuView::Gate>("gate");
        const std::optional<QString> failed = u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s;
        QTest::newRow("no password") << false << std::optional<QString>() << MenuView::Gate::lockHint;
        QTest::newRow("no password wins over the error") << false << failed << MenuView::Gate::lockHint;
        QTest::newRow("login failed") << true << failed << MenuView::Gate::authError;
        QTest::newRow("empty error text is still an error")
            << true << std::optional<QString>(QString()) << MenuView::Gate::authError;
        QTest::newRow("password, no error") << true << std::optional<QString>() << MenuView::Gate::content;
    }
    void needsAuth()
    {
        QFETCH(bool, hasPassword);
        QFETCH(std::optional<QString>, authError);
        QFETCH(MenuView::Gate, gate);
        // needsAuth is a static function of the two inputs, so its precedence can be checked
        // without building a view. An optional holding an empty string still counts as an error.
        QCOMPARE(MenuView::needsAuth(hasPassword, authError), gate);
    }

    void gatedContent_data()
    {
        QTest::addColumn<MenuTab>("tab");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("authFailed");
        QTest::addColumn<QString>("shows");
        const QString secret = u"geheim"_s;
        // Overview and system are never gated: they show their tab view with no password and also
        // after a failed login.
        QTest::newRow("overview, no password") << MenuTab::overview << QString() << false << u"OverviewTab"_s;
        QTest::newRow("overview, login failed") << MenuTab::overview << secret << true << u"OverviewTab"_s;
        QTest::newRow("system, no password") << MenuTab::system << QString() << false << u"SystemTab"_s;
        QTest::newRow("system, login failed") << MenuTab::system << secret << true << u"SystemTab"_s;
        // The three gated tabs each get three rows. No password shows the lock, even with an error
        // set, and a password with an error shows the error text.
        for (const MenuTab tab : {MenuTab::phone, MenuTab::network, MenuTab::smarthome}) {
            const QByteArray name = MenuTabs::rawValue(tab).toLatin1();
            QTest::newRow(name + ", no password") << tab << QString() << false << u"lock"_s;
            QTest::newRow(name + ", no password, login failed") << tab << QString() << true << u"lock"_s;
            QTest::newRow(name + ", login failed") << tab << secret << true << u"error"_s;
        }
        QTest::newRow("phone, password") << MenuTab::phone << secret << false << u"PhoneTab"_s;
        QTest::newRow("network, password") << MenuTab::network << secret << false << u"NetworkTab"_s;
        QTest::newRow("smarthome, password") << MenuTab::smarthome << secret << false << u"SmartHomeTab"_s;
    }
    void gatedContent()
    {
        QFETCH(MenuTab, tab);
        QFETCH(QString, password);
        QFETCH(bool, authFailed);
        QFETCH(QString, shows);
        // Sample data is filled so the smart-home tab is offered; without it, a stored smarthome
        // tab would fall back to overview.
        SampleData::fill(model());
        model().setPassword(password);
        model().setAuthError(authFailed ? std::optional(u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s)
                                        : std::nullopt);
        // Stored before the Menu is built, so the view opens on this tab.
        store(tab);
        Menu menu(model());
        menu.view.show();
        QCOMPARE(shown(menu.view), shows);
        if (shows == u"lock"_s)
            QCOMPARE(
                menu.view.findChild<Text*>(u"gate"_s)->text(),
                u"Für diese Funktionen bitte FRITZ!Box-Benutzer und Kennwort in den Einstellungen hinterlegen."_s);
        if (shows == u"error"_s)
            QCOMPARE(menu.view.findChild<Text*>(u"gate"_s)->text(),
                     u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s);
    }

    void gateFollowsTheAccess()
    {
        store(MenuTab::phone);
        Menu menu(model());
        menu.view.show();
        QCOMPARE(shown(menu.view), u"lock"_s);

        model().setPassword(u"geheim"_s);
        QTRY_COMPARE(shown(menu.view), u"PhoneTab"_s);
        // QPointer becomes null when the phone view is deleted, which shows the gate replaced the
        // view instead of hiding it.
        QPointer<QWidget> phone = tabWidgets(menu.view).first();
        model().setAuthError(u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s);
        QTRY_COMPARE(shown(menu.view), u"error"_s);
        QVERIFY(!phone);
        // Held across the next error change to prove the same Text is updated rather than rebuilt.
        // The later null check shows it goes away once the error clears.
        QPointer<Text> error = menu.view.findChild<Text*>(u"gate"_s);
        model().setAuthError(u"HTTP-Fehler 500"_s);
        QTRY_COMPARE(error ? error->text() : QString(), u"HTTP-Fehler 500"_s); // in place
        // Plain text, so error text from the model is never read as markup.
        QCOMPARE(error->textFormat(), Qt::PlainText);
        model().setAuthError(std::nullopt);
        QTRY_COMPARE(shown(menu.view), u"PhoneTab"_s);
        QVERIFY(!error);
        model().setPassword(QString());
        QTRY_COMPARE(shown(menu.view), u"lock"_s);
    }

    // The gate follows the model's one answer, which follows the store.
    void passwordRemovedElsewhereGatesTheTabs()
    {
        model().setPassword(u"geheim"_s);
        store(MenuTab::phone);
        Menu menu(model());
        menu.view.show();
        QCOMPARE(shown(menu.view), u"PhoneTab"_s);
        QTRY_COMPARE(StoredPassword::read(), u"geheim"_s);

        StoredPassword::clear(); // by another program
        // No model setter is called here; the gate changes through the store alone.
        QTRY_COMPARE(shown(menu.view), u"lock"_s);
    }

    void onlyTheSelectedTabExists()
    {
        SampleData::fill(model());
        model().setPassword(u"geheim"_s);
        Menu menu(model());
        menu.view.show();
        // Nothing is stored after init, so the view starts on overview.
        QCOMPARE(tabViews(menu.view), QStringList{u"OverviewTab"_s});
        QPointer<QWidget> previous;
        for (const MenuTab tab : MenuTabs::allCases) {
            button(menu.view, tab)->click();
            // The click stores the tab at once, while the selection mark may follow later; hence
            // QCOMPARE here and QTRY_VERIFY next.
            QCOMPARE(stored().toString(), MenuTabs::rawValue(tab)); // stored at once
            QTRY_VERIFY(button(menu.view, tab)->isSelected());
            QCOMPARE(tabWidgets(menu.view).size(), 1);
            // previous points to the view from the last round. If that view were only hidden, the
            // QPointer would stay non-null.
            QVERIFY(!previous); // the previous tab's view is gone
            previous = tabWidgets(menu.view).first();
        }
        QCOMPARE(tabViews(menu.view), QStringList{u"SystemTab"_s});
    }

    void storedTabThatIsNotOfferedFallsBack()
    {
        store(MenuTab::smarthome); // and the router has no smart-home devices
        Menu menu(model());
        // Without sample data the model has no smart devices, so no smarthome button exists even
        // before the view is shown.
        QVERIFY(!button(menu.view, MenuTab::smarthome));
        menu.view.show();
        QCOMPARE(shown(menu.view), u"OverviewTab"_s);
        // The fallback is written back to the store, unlike text that names no tab in the next
        // case.
        QCOMPARE(stored().toString(), u"overview"_s);
        QVERIFY(button(menu.view, MenuTab::overview)->isSelected());
    }

    void storedTextThatNamesNoTabStays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("title") << u"Telefon"_s;
        QTest::newRow("capital") << u"System"_s;
    }
    void storedTextThatNamesNoTabStays()
    {
        QFETCH(QString, text);
        Settings::shared().setValue(MenuTabs::settingKey, text);
        Menu menu(model());
        menu.view.show();
        QCOMPARE(shown(menu.view), u"OverviewTab"_s);
        // Text that names no tab is left untouched: it is neither replaced by overview nor
        // removed.
        QCOMPARE(stored().toString(), text);
        QVERIFY(Settings::shared().contains(MenuTabs::settingKey));
    }

    void smartHomeTabGoesOnlyWhenTheMenuOpensAgain()
    {
        SampleData::fill(model());
        model().setPassword(u"geheim"_s);
        store(MenuTab::smarthome);
        Menu menu(model());
        menu.view.show();
        QCOMPARE(shown(menu.view), u"SmartHomeTab"_s);

        // Emptying the devices removes the button at once but keeps the open tab view and its
        // stored value until the menu is shown again.
        model().setSmartDevices({});
        QTRY_VERIFY(!button(menu.view, MenuTab::smarthome));
        QCOMPARE(shown(menu.view), u"SmartHomeTab"_s);
        QCOMPARE(stored().toString(), u"smarthome"_s);

        menu.view.hide();
        menu.view.show();
        // Only a new show checks the stored tab again; it then falls back and stores overview.
        QCOMPARE(shown(menu.view), u"OverviewTab"_s);
        QCOMPARE(stored().toString(), u"overview"_s);
    }

    void smartHomeButtonComesWithTheDevices()
    {
        Menu menu(model());
        menu.view.show();
        QVERIFY(!button(menu.view, MenuTab::smarthome));
        SampleData::fill(model());
        QTRY_VERIFY(button(menu.view, MenuTab::smarthome));
        QList<MenuTab> order;
        for (const MenuTabButton* each : menu.view.findChildren<MenuTabButton*>())
            order << each->tab();
        // The order matches allCases, so the smarthome button added later takes its place before
        // system rather than at the end.
        QCOMPARE(order, QList<MenuTab>(MenuTabs::allCases.begin(), MenuTabs::allCases.end()));
    }

    void phoneDotWhileMessagesAreNew()
    {
        SampleData::fill(model()); // one new message
        Menu menu(model());
        menu.view.show();
        QVERIFY(button(menu.view, MenuTab::phone)->hasDot()); // the phone tab is not selected
        QList<TAMMessage> messages = model().tamMessages();
        for (TAMMessage& message : messages)
            message.isNew = false;
        // The dot goes only once isNew is cleared on every message; the whole list is written
        // back.
        model().setTamMessages(messages);
        QTRY_VERIFY(!button(menu.view, MenuTab::phone)->hasDot());
    }

    void flashedMessageAndActiveCall()
    {
        Menu menu(model());
        menu.view.show();
        auto* message = menu.view.findChild<Text*>(u"message"_s);
        auto* call = menu.view.findChild<ActiveCallRow*>();
        QVERIFY(!message->isVisible());
        QVERIFY(!call->isVisible());
        // The text contains markup on purpose; it must come out verbatim as plain text.
        model().setLastMessage(u"Neustart: <b>Anmeldung</b> fehlgeschlagen"_s);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), u"Neustart: <b>Anmeldung</b> fehlgeschlagen"_s);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        // A ringing sample call makes the active call row visible.
        SampleData::ringSampleCall(model());
        QTRY_VERIFY(call->isVisible());
        model().setLastMessage(std::nullopt);
        QTRY_VERIFY(!message->isVisible());
    }

    void footerOpensTheSettings()
    {
        Menu menu(model());
        menu.view.show();
        menu.view.findChild<QPushButton*>(u"openSettings"_s)->click();
        // The footer button reports the id "settings" through the callback given to MenuView, once
        // per click.
        QCOMPARE(menu.opened, QStringList{u"settings"_s});
    }

    // A poll whose news the menu follows but does not show: it refreshes, and neither rebuilds
    // the tab nor repaints anything.
    void pollKeepsTheTab()
    {
        SampleData::fill(model());
        model().setPassword(u"geheim"_s);
        store(MenuTab::network);
        Menu menu(model());
        menu.view.show();
        // Lets the first show settle, so any new widgets or paints after this point come only from
        // the polls.
        QTest::qWait(20);
        const QList<QWidget*> before = menu.view.findChildren<QWidget*>();
        // Counting starts after the child snapshot; a single repaint during the polls fails the
        // final check.
        PaintCounter paints(&menu.view);
        for (int poll = 1; poll <= 3; ++poll) {
            QList<SmartDevice> devices = model().smartDevices();
            // Each round raises the power by the round number, so the value differs every time; an
            // unset power counts as 0.
            devices.first().power = devices.first().power.value_or(0) + poll;
            model().setSmartDevices(devices);
            QList<TAMMessage> messages = model().tamMessages();
            // Durations "0:41", "0:42" and "0:43" change the message each round while the number
            // of new messages stays one.
            messages.first().duration = u"0:4"_s + QString::number(poll); // still one new message
            model().setTamMessages(messages);
            model().setPassword(u"geheim"_s); // the access is announced again
            QTest::qWait(20);
        }
        // The same widget pointers in the same order show that nothing was rebuilt or added.
        QCOMPARE(menu.view.findChildren<QWidget*>(), before);
        QCOMPARE(paints.paints(), 0);
    }

    void windowFollowsTheContent()
    {
        SampleData::fill(model());
        MenuWindow window(new MenuView(model(), [](const QString&) {}));
        window.toggle({});
        QVERIFY(window.isVisible());
        auto* view = window.findChild<MenuView*>();
        QCOMPARE(shown(*view), u"OverviewTab"_s);
        // 370 is the menu's width, and the height is compared against what the view asks for at
        // that width.
        QCOMPARE(window.width(), 370);
        // Mapped at the height of what the tab builds as it comes on screen, not grown afterwards.
        const int opened = window.height();
        // A 50 ms wait gives any late growth time to appear before the height is read again.
        QTest::qWait(50);
        QCOMPARE(window.height(), opened);
        QCOMPARE(opened, view->heightForWidth(370));
        QVERIFY(view->findChild<QWidget*>(u"overviewTab"_s)->height() > 200);

        button(*view, MenuTab::phone)->click(); // no password: the short lock hint
        // The lock hint is shorter than the overview, so the window shrinks to the view's new
        // heightForWidth.
        QTRY_VERIFY(window.height() < opened);
        QCOMPARE(window.height(), view->heightForWidth(370));
    }

    void pictures_data()
    {
        QTest::addColumn<MenuTab>("tab");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<bool>("authFailed");
        QTest::addColumn<QString>("content");
        // Indexed by int(tab), so this list must follow the MenuTab order; QStringList::value
        // gives an empty string past the end.
        const QStringList views{u"OverviewTab"_s, u"PhoneTab"_s, u"NetworkTab"_s, u"SmartHomeTab"_s,
                                u"SystemTab"_s};
        for (const MenuTab tab : MenuTabs::allCases)
            QTest::newRow(qPrintable(u"menu-"_s + MenuTabs::rawValue(tab)))
                << tab << true << false << views.value(int(tab));
        QTest::newRow("menu-phone-nopassword") << MenuTab::phone << false << false << u"lock"_s;
        QTest::newRow("menu-network-autherror") << MenuTab::network << true << true << u"error"_s;
        // menu-empty skips the sample data below, so the overview is drawn from an empty model.
        QTest::newRow("menu-empty") << MenuTab::overview << false << false << u"OverviewTab"_s;
    }
    void pictures()
    {
        QFETCH(MenuTab, tab);
        QFETCH(bool, withPassword);
        QFETCH(bool, authFailed);
        QFETCH(QString, content);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        if (name != u"menu-empty"_s) {
            SampleData::fill(model());
            // A connected call monitor and a flashed message appear in every picture except
            // menu-empty.
            model().setMonitorState(CallMonitor::State::connected());
            model().setLastMessage(u"WLAN „Zuhause-Gast“: eingeschaltet"_s);
        }
        // Only the phone picture with a password also gets a ringing call.
        if (tab == MenuTab::phone && withPassword)
            SampleData::ringSampleCall(model());
        if (withPassword)
            model().setPassword(u"geheim"_s);
        if (authFailed)
            model().setAuthError(u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s);
        store(tab);
        // The model keeps its state for both appearances. Each round builds a new window and view,
        // so each picture starts from a fresh open.
        for (const int appearance : {1, 2}) {
            MenuWindow window(new MenuView(model(), [](const QString&) {}));
            window.toggle({});
            auto* view = window.findChild<MenuView*>();
            // Appearance 2 saves the dark picture and 1 the light one.
            ViewShots::save(view, name + (appearance == 2 ? u"-dark"_s : u"-light"_s), appearance);
            QCOMPARE(shown(*view), content);
            QCOMPARE(window.height(), view->heightForWidth(370));
        }
    }
};

QTEST_MAIN(TestMenuView)
#include "TestMenuView.moc"
