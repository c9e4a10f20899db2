#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "router/KeychainWatch.h"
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

    // As the user types it: the text replaces what the field held.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
    }

    // Types the password into the settings window and presses "Speichern & verbinden"; true once
    // the store told whether it holds it.
    static bool save(FritzModel& model, SettingsView& view, const QString& password)
    {
        QSignalSpy stored(&model, &FritzModel::passwordStored);
        view.findChild<QLineEdit*>(u"host"_s)->setText(u"127.0.0.1"_s);
        view.findChild<QLineEdit*>(u"user"_s)->setText(u"admin"_s);
        type(view.findChild<QLineEdit*>(u"password"_s), password);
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

    // Only a password the user typed, or a field the user emptied, is written: the field as it was
    // shown keeps the stored item as it is.
    void onlyWhatTheUserTypedIsWritten_data()
    {
        QTest::addColumn<std::optional<QString>>("typed"); // none: the field untouched
        QTest::addColumn<QStringList>("storedAfter");
        QTest::newRow("untouched") << std::optional<QString>() << QStringList{u"geheim"_s};
        QTest::newRow("typed anew") << std::optional(u"neu"_s) << QStringList{u"neu"_s};
        QTest::newRow("emptied") << std::optional(QString()) << QStringList{};
    }
    void onlyWhatTheUserTypedIsWritten()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QStringList, storedAfter);
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, u"password"_s, "geheim");
        QVERIFY(secrets.serve());
        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        SettingsView view(model);
        view.show();
        const quint64 written = secrets.items(u"password"_s).first().modified;
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        QSignalSpy stored(&model, &FritzModel::passwordStored);
        if (typed)
            type(view.findChild<QLineEdit*>(u"password"_s), *typed);
        view.findChild<QPushButton*>(u"save"_s)->click();
        QVERIFY(settled.wait(20000));
        if (typed)
            QVERIFY(!stored.isEmpty() || stored.wait(10000));
        QCOMPARE(stored.isEmpty(), !typed);

        QStringList kept;
        for (const ScriptedSecrets::Item& item : secrets.items(u"password"_s))
            kept << QString::fromUtf8(item.secret);
        QCOMPARE(kept, storedAfter);
        if (!typed)
            QCOMPARE(secrets.items(u"password"_s).first().modified, written);
    }

    // A read that falls due while a save is written (a change heard, a retry) runs once the write
    // is done, whatever it brought; the window says nothing of success before the store took the
    // password, and then what came of the connection.
    void readsAndStatusWaitForTheWrite_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("status");
        QTest::newRow("taken") << true << u"Verbunden"_s;
        QTest::newRow("refused") << false << u"Kennwort nicht gespeichert"_s;
    }
    void readsAndStatusWaitForTheWrite()
    {
        QFETCH(bool, taken);
        QFETCH(QString, status);
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, u"password"_s, "alt");
        secrets.failSecrets(true);
        QVERIFY(secrets.serve());
        m_scenario->setCredentials(u"admin"_s, u"neu"_s);
        FakeInternet internet(m_router);
        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never)); // failed: tried again later
        QVERIFY(!model.hasPassword());
        SettingsView view(model);
        view.show();
        auto* shown = view.findChild<Text*>(u"saved"_s);

        secrets.holdWrites(true);
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        view.findChild<QLineEdit*>(u"host"_s)->setText(u"127.0.0.1"_s);
        view.findChild<QLineEdit*>(u"user"_s)->setText(u"admin"_s);
        type(view.findChild<QLineEdit*>(u"password"_s), u"neu"_s);
        view.findChild<QPushButton*>(u"save"_s)->click();
        QTRY_COMPARE(secrets.heldWrites(), 1);
        QVERIFY(settled.wait(20000)); // connected with it meanwhile
        QVERIFY(!shown->isVisible());

        // Another program changes the store meanwhile.
        QSignalSpy heard(model.findChild<KeychainWatch*>(), &KeychainWatch::changed);
        secrets.storeItem(u"login"_s, u"anderes"_s, "x");
        QVERIFY(heard.wait());
        QVERIFY(!shown->isVisible());

        const int searches = secrets.searches();
        secrets.failSecrets(false);
        secrets.answerHeldWrites(taken);
        QTRY_COMPARE(shown->text(), status);
        QVERIFY(shown->isVisible());
        QTRY_VERIFY(secrets.searches() > searches);
        QTRY_COMPARE(model.password(), u"neu"_s);
    }

    // A service gone while the older item is removed leaves two items; the new one is stored, and
    // the window says so. Reads take the newest, and the next save removes the other.
    void newestItemCounts()
    {
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, u"password"_s, "alt");
        QVERIFY(secrets.serve());
        FritzModel model;
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        SettingsView view(model);
        view.show();
        QSignalSpy stored(&model, &FritzModel::passwordStored);
        secrets.leaveAtNextDelete();
        QVERIFY(save(model, view, u"neu"_s));
        QCOMPARE(stored.first().first().toBool(), true);
        QVERIFY(view.findChild<Text*>(u"saved"_s)->text() != u"Kennwort nicht gespeichert"_s);
        QCOMPARE(secrets.items(u"password"_s).size(), 2);

        QVERIFY(secrets.serve());
        QCOMPARE(readAtNextStart(), u"neu"_s);
        QVERIFY(save(model, view, u"neu"_s));
        const QList<ScriptedSecrets::Item> items = secrets.items(u"password"_s);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].secret, QByteArray("neu"));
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
