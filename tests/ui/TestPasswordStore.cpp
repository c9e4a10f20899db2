#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "support/ScriptedSecrets.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/Text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The router password against secret services of other shapes than the desktop's usual one: a
// save never loses the stored password and says when it could not store the new one; a service
// that answers late is read once it answers.
class TestPasswordStore : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    FakeRouter m_router;
    std::unique_ptr<FakeScenario> m_scenario;

    // What the program finds in the store at its next start.
    static QString readAtNextStart()
    {
        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        return model.password();
    }

    // Types the password into the settings window and presses "Speichern & verbinden"; true once
    // the store told whether it holds it.
    static bool save(FritzModel& model, SettingsView& view, const QString& password)
    {
        QSignalSpy stored(&model, &FritzModel::passwordStored);
        view.findChild<QLineEdit*>(u"host"_s)->setText(u"127.0.0.1"_s);
        view.findChild<QLineEdit*>(u"user"_s)->setText(u"admin"_s);
        view.findChild<QLineEdit*>(u"password"_s)->setText(password);
        view.findChild<QPushButton*>(u"save"_s)->click();
        return !stored.isEmpty() || stored.wait(10000);
    }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        QVERIFY(m_router.start());
        m_router.useForClients();
        m_scenario = std::make_unique<FakeScenario>(m_router);
    }

    void init() { SettingsSandbox::clear(); }

    // Saving, changed or not, writes the new item before anything older goes: beside the old item
    // where there is one, else in the default keyring, made where no alias names one.
    void saveKeepsThePassword_data()
    {
        QTest::addColumn<QString>("itemIn");         // the keyring holding the stored item, if any
        QTest::addColumn<QString>("defaultKeyring"); // the one the alias "default" names, if any
        QTest::addColumn<QString>("keptIn");
        QTest::addColumn<int>("prompts");
        QTest::newRow("item in a keyring no alias names") << u"privat"_s << QString() << u"privat"_s << 0;
        QTest::newRow("item beside the default keyring") << u"privat"_s << u"login"_s << u"privat"_s << 0;
        QTest::newRow("default keyring") << QString() << u"login"_s << u"login"_s << 0;
        QTest::newRow("no keyring at all") << QString() << QString() << u"Default_keyring"_s << 1;
    }
    void saveKeepsThePassword()
    {
        QFETCH(QString, itemIn);
        QFETCH(QString, defaultKeyring);
        QFETCH(QString, keptIn);
        QFETCH(int, prompts);
        ScriptedSecrets secrets;
        if (!defaultKeyring.isEmpty())
            secrets.addCollection(defaultKeyring, u"default"_s);
        if (!itemIn.isEmpty()) {
            secrets.addCollection(itemIn);
            secrets.storeItem(itemIn, u"password"_s, "geheim");
        }
        QVERIFY(secrets.serve());

        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        SettingsView view(model);
        view.show();
        QVERIFY(save(model, view, u"geheim"_s));
        QVERIFY(view.findChild<Text*>(u"saved"_s)->text() != u"Kennwort nicht gespeichert"_s);
        QCOMPARE(model.password(), u"geheim"_s);

        const QList<ScriptedSecrets::Item> items = secrets.items(u"password"_s);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].collection, keptIn);
        QCOMPARE(items[0].secret, QByteArray("geheim"));
        QCOMPARE(items[0].label, u"Zorvane"_s);
        const QMap<QString, QString> attributes{{u"service"_s, u"Zorvane"_s},
                                                {u"account"_s, u"password"_s},
                                                {u"xdg:schema"_s, u"org.zorvane.Password"_s}};
        QCOMPARE(items[0].attributes, attributes);
        QCOMPARE(secrets.prompts(), prompts);
        if (defaultKeyring.isEmpty() && itemIn.isEmpty())
            QCOMPARE(secrets.alias(u"default"_s), keptIn);
        QCOMPARE(readAtNextStart(), u"geheim"_s);
    }

    // A password the store could not take is used until the program ends, and the window says so;
    // the stored one stays as it was.
    void refusedSaveIsTold_data()
    {
        QTest::addColumn<bool>("serving");
        QTest::addColumn<QString>("storedBefore");
        QTest::newRow("write refused") << true << u"alt"_s;
        QTest::newRow("no secret service") << false << QString();
    }
    void refusedSaveIsTold()
    {
        QFETCH(bool, serving);
        QFETCH(QString, storedBefore);
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        if (!storedBefore.isEmpty())
            secrets.storeItem(u"login"_s, u"password"_s, storedBefore.toUtf8());
        secrets.refuseWrites(true);
        QVERIFY(!serving || secrets.serve());
        m_scenario->setCredentials(u"admin"_s, u"neu"_s);

        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        QCOMPARE(model.password(), storedBefore);
        SettingsView view(model);
        view.show();
        auto* status = view.findChild<Text*>(u"saved"_s);
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        QVERIFY(save(model, view, u"neu"_s));
        QCOMPARE(status->text(), u"Kennwort nicht gespeichert"_s);
        QCOMPARE(status->tone(), Look::Tone::Orange);
        QVERIFY(status->isVisible());
        QCOMPARE(model.password(), u"neu"_s);

        // The connection made with it works, and the window still says what matters more.
        QVERIFY(settled.wait(20000));
        QVERIFY(!model.authError());
        QVERIFY(!model.recentCalls().isEmpty());
        QCOMPARE(status->text(), u"Kennwort nicht gespeichert"_s);
        QCOMPARE(model.password(), u"neu"_s);

        const QList<ScriptedSecrets::Item> items = secrets.items(u"password"_s);
        QCOMPARE(items.size(), storedBefore.isEmpty() ? 0 : 1);
        if (!items.isEmpty())
            QCOMPARE(items[0].secret, storedBefore.toUtf8());
        QCOMPARE(readAtNextStart(), storedBefore);
        for (const int appearance : {1, 2})
            ViewShots::save(&view, u"settings-not-stored-"_s + QString::number(appearance), appearance);
    }

    // A service that starts after the program, or goes away in the middle of the first read and
    // comes back, is read once it is there: the password comes without the user doing anything.
    void passwordComesWithTheService_data()
    {
        QTest::addColumn<bool>("goneMidRead");
        QTest::newRow("starts late") << false;
        QTest::newRow("gone mid-read, back") << true;
    }
    void passwordComesWithTheService()
    {
        QFETCH(bool, goneMidRead);
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, u"password"_s, "geheim");
        m_scenario->setCredentials(u"admin"_s, u"geheim"_s);
        if (goneMidRead) {
            secrets.holdSearches(true);
            QVERIFY(secrets.serve());
        }
        FakeInternet internet(m_router);
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        model.setUser(u"admin"_s);
        model.start();
        if (goneMidRead) {
            QTRY_VERIFY(secrets.heldSearches() > 0);
            secrets.leave();
            secrets.holdSearches(false);
        }
        QTRY_VERIFY(model.reachable() == true);
        QVERIFY(!model.hasPassword());

        QVERIFY(secrets.serve());
        QTRY_COMPARE(model.password(), u"geheim"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!model.recentCalls().isEmpty(), 15000); // logged in with it
        QCOMPARE(secrets.prompts(), 0);
    }
};

QTEST_MAIN(TestPasswordStore)
#include "TestPasswordStore.moc"
