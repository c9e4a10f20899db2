#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/PrivateKeyring.h"
#include "support/SettingsSandbox.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/tabs/PhoneTab.h"
#include "ui/widgets/Text.h"

#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// A locked keyring asks the user at start and again each time the menu opens while the password
// stays locked away, never twice at once, and nothing waits for the answer: the menu opens and
// closes while the question is up, and the poll goes on.
class TestLockedKeyring : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    PrivateKeyring m_keyring; // points the credential store at its own bus
    FakeRouter m_router;
    std::unique_ptr<FakeScenario> m_scenario; // answers the Digest challenge for the stored password

    bool routerSawPassword() const
    {
        const QList<FakeRouter::Request> requests = m_router.requests();
        return std::ranges::any_of(requests, [](const FakeRouter::Request& request) {
            return request.header("authorization").startsWith("Digest");
        });
    }

    // What the phone tab's place shows: the hint to store a password, or the tab.
    static QString phoneTab(const MenuWindow& menu)
    {
        if (menu.findChild<Text*>(u"gate"_s))
            return u"lock"_s;
        return menu.findChild<PhoneTab*>() ? u"PhoneTab"_s : u"?"_s;
    }

    // Opens the menu as a click on the tray icon does, then closes it as the next click does.
    static void openAndClose(MenuWindow& menu)
    {
        menu.toggle({});
        QVERIFY(menu.isVisible());
        menu.toggle({});
        QVERIFY(!menu.isVisible());
    }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        QVERIFY(m_keyring.isRunning());
        QVERIFY(m_router.start());
        m_router.useForClients();
        m_scenario = std::make_unique<FakeScenario>(m_router);
        m_scenario->setCredentials(u"admin"_s, u"geheim"_s);
    }

    void startAsksOnceAndWaitsForNothing()
    {
        QVERIFY(m_keyring.store(u"password"_s, "geheim"));
        QVERIFY(m_keyring.lock());
        FakeInternet internet(m_router);
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        model.setUser(u"admin"_s);
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::phone));
        model.start();
        QVERIFY(m_keyring.waitForPrompts(1));

        // The prompt is up: the poll goes on without the password, the menu answers every click.
        QTRY_VERIFY(model.reachable() == true);
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        for (int click = 0; click < 3; ++click)
            openAndClose(menu);
        menu.toggle({});
        QCOMPARE(phoneTab(menu), u"lock"_s);
        menu.toggle({});
        QVERIFY(!routerSawPassword());

        // Closed without an answer: the poll does not ask again, the menu's next opening does.
        m_keyring.dismissPrompts();
        QTest::qWait(500);
        QCOMPARE(m_keyring.prompts(), 1);
        QVERIFY(!model.hasPassword());
        openAndClose(menu);
        QVERIFY(m_keyring.waitForPrompts(2));
        openAndClose(menu);
        m_keyring.dismissPrompts();
        QTest::qWait(500);
        QCOMPARE(m_keyring.prompts(), 2);

        // Unlocked by other means: the stored password is read without a prompt and used.
        QVERIFY(m_keyring.unlock());
        QTRY_COMPARE(model.password(), u"geheim"_s);
        menu.toggle({});
        QTRY_COMPARE(phoneTab(menu), u"PhoneTab"_s);
        QTRY_VERIFY(routerSawPassword());
        QCOMPARE(m_keyring.prompts(), 2);
        menu.toggle({});
        openAndClose(menu);
        QTest::qWait(500);
        QCOMPARE(m_keyring.prompts(), 2);
    }

    void saveToALockedKeyringAsksOnce()
    {
        QVERIFY(m_keyring.store(u"password"_s, "alt"));
        QVERIFY(m_keyring.lock());
        FritzModel model;
        const int before = m_keyring.prompts();

        model.setPassword(u"neu"_s);
        QCOMPARE(model.password(), u"neu"_s); // at once, whatever the store does
        QVERIFY(m_keyring.waitForPrompts(before + 1));
        m_keyring.dismissPrompts();
        QTest::qWait(500);
        QCOMPARE(m_keyring.prompts(), before + 1);

        // The write was refused with the prompt: the stored password stays, the typed one stays in use.
        QVERIFY(m_keyring.unlock());
        QTRY_VERIFY(m_keyring.lookup(u"password"_s) == QByteArray("alt"));
        QTest::qWait(500);
        QCOMPARE(model.password(), u"neu"_s);

        // Unlocked, a save asks nothing.
        model.setPassword(u"neu"_s);
        QTRY_COMPARE(m_keyring.lookup(u"password"_s), QByteArray("neu"));
        QCOMPARE(model.password(), u"neu"_s);
        QCOMPARE(m_keyring.prompts(), before + 1);
    }
};

QTEST_MAIN(TestLockedKeyring)
#include "TestLockedKeyring.moc"
