#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "support/PrivateKeyring.h"
#include "support/ScriptedSecrets.h"
#include "support/SettingsSandbox.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const char* const asProgram = "--as-program";
const QString account = u"password"_s;

// The lists that need the password came from the router.
bool listsFetched(const FritzModel& model)
{
    return !model.recentCalls().isEmpty();
}
} // namespace

// The program's side of each case of TestPasswordAtStart, in a process of its own built as main()
// builds it: nothing is known to Qt's type system or subscribed on the bus before the program
// does it itself, as on a user's desktop. Its session bus is the test's secret service.
class ProgramRun : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    FakeRouter m_router;
    std::unique_ptr<FakeScenario> m_scenario;
    std::unique_ptr<FakeInternet> m_internet;
    std::unique_ptr<ZorvaneApp> m_app;

    FritzModel& start()
    {
        FritzModel& model = FritzModel::shared();
        model.setHost(u"127.0.0.1"_s);
        model.setUser(u"admin"_s);
        m_app = std::make_unique<ZorvaneApp>(model);
        QTimer::singleShot(0, &model, &FritzModel::start);
        return model;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QMetaType::fromName("QDBusObjectPath").isValid(),
                 "the process is not as fresh as the program's");
        QVERIFY(m_router.start());
        m_router.useForClients();
        m_scenario = std::make_unique<FakeScenario>(m_router);
        m_scenario->setCredentials(u"admin"_s, u"geheim"_s);
        m_internet = std::make_unique<FakeInternet>(m_router);
    }

    void settingsOpenedBeforeTheStoreAnswers()
    {
        FritzModel& model = start();
        m_app->openWindow(u"settings"_s);
        SettingsView* view = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            view = view ? view : window->findChild<SettingsView*>();
        QVERIFY(view);
        auto* field = view->findChild<QLineEdit*>(u"password"_s);
        QVERIFY(!model.hasPassword());

        // The untouched field shows the password once it comes; saving it as it stands keeps it.
        QTRY_VERIFY_WITH_TIMEOUT(model.hasPassword(), 30000);
        QTRY_COMPARE(field->text(), u"geheim"_s);
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        view->findChild<QPushButton*>(u"save"_s)->click();
        QVERIFY(settled.wait(30000));
        QTRY_COMPARE(view->findChild<Text*>(u"saved"_s)->text(), u"Verbunden"_s);
        QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
        QCOMPARE(model.password(), u"geheim"_s);
    }

    void unlockedElsewhere()
    {
        const FritzModel& model = start();
        QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
        QCOMPARE(model.password(), u"geheim"_s);
    }

    void storedByAnotherProgram()
    {
        const FritzModel& model = start();
        QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
        QCOMPARE(model.password(), u"geheim"_s);
    }
};

// The router password as the program meets its secret service at start: a settings window opened
// before the store answered keeps the stored password, and a password the store tells of later
// (a keyring unlocked by another program, an item stored by another program) is read and used.
// Each case runs the program in a process of its own (ProgramRun) against the service here.
class TestPasswordAtStart : public QObject
{
    Q_OBJECT

    // Runs this case's program side to its end with `bus` as its session bus, doing `meanwhile`
    // while it runs.
    static void runProgram(const QString& bus, const std::function<void()>& meanwhile = {})
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus);
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(asProgram), QString::fromLatin1(QTest::currentTestFunction())});
        QVERIFY(program.waitForStarted());
        if (meanwhile)
            meanwhile();
        // The service here answers while the program runs.
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 90000);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private slots:
    void settingsOpenedBeforeTheStoreAnswers()
    {
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, account, "geheim");
        secrets.answerLate(1500);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress());
        const QList<ScriptedSecrets::Item> items = secrets.items(account);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].secret, QByteArray("geheim"));
    }

    void unlockedElsewhere_data()
    {
        QTest::addColumn<bool>("gnomeKeyring");
        QTest::newRow("scripted service") << false;
        QTest::newRow("gnome-keyring") << true;
    }
    void unlockedElsewhere()
    {
        QFETCH(bool, gnomeKeyring);
        if (gnomeKeyring) {
            PrivateKeyring keyring;
            QVERIFY(keyring.isRunning());
            QVERIFY(keyring.store(account, "geheim"));
            QVERIFY(keyring.lock());
            runProgram(keyring.busAddress(), [&keyring] {
                QVERIFY(keyring.waitForPrompts(1, 30000));
                keyring.dismissPrompts();
                QVERIFY(keyring.unlock());
            });
            QCOMPARE(keyring.prompts(), 1);
            return;
        }
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, account, "geheim");
        secrets.lock(u"login"_s);
        secrets.dismissPrompts(true);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress(), [&secrets] {
            // The start asks once and the user closes the prompt; then another program unlocks,
            // telling only with CollectionChanged.
            QTRY_VERIFY_WITH_TIMEOUT(secrets.prompts() == 1 && secrets.promptsUp() == 0, 30000);
            secrets.unlockQuietly(u"login"_s);
        });
        QCOMPARE(secrets.prompts(), 1);
    }

    void storedByAnotherProgram_data()
    {
        QTest::addColumn<bool>("gnomeKeyring");
        QTest::newRow("scripted service") << false;
        QTest::newRow("gnome-keyring") << true;
    }
    void storedByAnotherProgram()
    {
        QFETCH(bool, gnomeKeyring);
        if (gnomeKeyring) {
            PrivateKeyring keyring;
            QVERIFY(keyring.isRunning());
            runProgram(keyring.busAddress(), [&keyring] {
                // Stored a while after the start; stored before the first read, it is simply found.
                QTest::qWait(3000);
                QVERIFY(keyring.store(account, "geheim"));
            });
            return;
        }
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress(), [&secrets] {
            // The first read found nothing: a new user stores the password with secret-tool.
            QTRY_VERIFY_WITH_TIMEOUT(secrets.searches() >= 1, 30000);
            secrets.storeItem(u"login"_s, account, "geheim");
        });
    }
};

int main(int argc, char* argv[])
{
    const bool program = argc == 3 && qstrcmp(argv[1], asProgram) == 0;
    QApplication app(argc, argv);
    if (!program) {
        TestPasswordAtStart test;
        return QTest::qExec(&test, argc, argv);
    }
    ZorvaneApp::prepare(app);
    ProgramRun run;
    char* arguments[] = {argv[0], argv[2]};
    return QTest::qExec(&run, 2, arguments);
}

#include "TestPasswordAtStart.moc"
