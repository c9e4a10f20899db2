#include "fakerouter/FakeDigest.h"
#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "router/KeychainWatch.h"
#include "support/PrivateKeyring.h"
#include "support/ScriptedSecrets.h"
#include "support/SettingsSandbox.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/menu/MenuView.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const char* const asProgram = "--as-program";
const QString account = u"password"_s;

const char* const cuesVariable = "ZORVANE_TEST_CUES";
const char* const rowVariable = "ZORVANE_TEST_ROW";

// The lists that need the password came from the router.
bool listsFetched(const FritzModel& model)
{
    return !model.recentCalls().isEmpty();
}

// Whether the router was sent `password` (Digest-authenticated requests carry its hash).
bool routerGot(const FakeRouter& router, const QString& password)
{
    const QList<FakeRouter::Request> requests = router.requests();
    return std::ranges::any_of(requests, [&password](const FakeRouter::Request& request) {
        return FakeDigest::verify(FakeDigest::fields(request.header("authorization")), request.method,
                                  u"admin"_s, password);
    });
}

// Words the two sides of a case pass each other while the program runs: a file each, in a folder
// both know.
QString cue(const char* word)
{
    return qEnvironmentVariable(cuesVariable) + u'/' + QLatin1String(word);
}
void say(const char* word)
{
    QFile file(cue(word));
    QVERIFY(file.open(QIODevice::WriteOnly));
}
bool heard(const char* word)
{
    return QTest::qWaitFor([word] { return QFile::exists(cue(word)); }, 60000);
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

    // The case's row, as the test side names it.
    static QString row() { return qEnvironmentVariable(rowVariable); }

    SettingsView* openSettings()
    {
        m_app->openWindow(u"settings"_s);
        SettingsView* view = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            view = view ? view : window->findChild<SettingsView*>();
        return view;
    }

    // Opens the menu once more, as a click on the tray icon does; with no tray here, it is a window
    // of its own, closed first.
    void reopenMenu()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->findChild<MenuView*>())
                window->hide();
        }
        m_app->showMenu();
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

    void savedBeforeTheStoreAnswers()
    {
        FritzModel& model = start();
        SettingsView* view = openSettings();
        QVERIFY(view);
        auto* status = view->findChild<Text*>(u"saved"_s);
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        view->findChild<QPushButton*>(u"save"_s)->click();
        QVERIFY(settled.wait(30000));
        QVERIFY(!model.hasPassword());
        QTRY_COMPARE(status->text(), u"Verbunden, ohne Kennwort"_s);
        QCOMPARE(status->tone(), Look::Tone::Orange);
        QVERIFY(!listsFetched(model));

        // The store answers: the password is used, and the status says so.
        QTRY_VERIFY_WITH_TIMEOUT(model.hasPassword(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), u"Verbunden"_s, 30000);
        QCOMPARE(status->tone(), Look::Tone::Green);
        QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
    }

    void unlockedElsewhere()
    {
        const FritzModel& model = start();
        QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
        QCOMPARE(model.password(), u"geheim"_s);
    }

    void readDuringASaveWaitsForIt()
    {
        const QString typed = row() == u"emptied"_s ? QString() : u"neu"_s;
        m_scenario->setCredentials(u"admin"_s, typed);
        FritzModel& model = start();
        QVERIFY(heard("start prompt closed"));
        QVERIFY(!model.hasPassword());

        SettingsView* view = openSettings();
        QVERIFY(view);
        // Emptied: what the user typed is taken back, and the save removes the stored item.
        auto* field = view->findChild<QLineEdit*>(u"password"_s);
        QTest::keyClicks(field, typed.isEmpty() ? u"x"_s : typed);
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QSignalSpy stored(&model, &FritzModel::passwordStored);
        m_router.clearRequests();
        view->findChild<QPushButton*>(u"save"_s)->click();
        // While the store writes it.
        reopenMenu();
        say("menu opened");
        QVERIFY(stored.wait(60000));
        QCOMPARE(stored.first().first().toBool(), true);

        if (typed.isEmpty())
            QTest::qWait(2000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
        QCOMPARE(model.password(), typed);
        QVERIFY(!routerGot(m_router, u"alt"_s));
    }

    void lockedWhileRunning()
    {
        const bool inUse = row().startsWith(u"in use"_s);
        FritzModel& model = start();
        if (inUse) {
            QTRY_VERIFY_WITH_TIMEOUT(listsFetched(model), 30000);
            QSignalSpy heardOfIt(model.findChild<KeychainWatch*>(), &KeychainWatch::changed);
            say("connected");
            QVERIFY(heard("locked"));
            QVERIFY(!heardOfIt.isEmpty() || heardOfIt.wait(10000));
        } else {
            QVERIFY(heard("start prompt closed"));
        }
        // The read that follows what was heard, or the start's closed prompt, has its answer.
        QTest::qWait(1000);
        for (int opening = 0; opening < (inUse ? 3 : 1); ++opening) {
            reopenMenu();
            QTest::qWait(500);
        }
        if (!inUse)
            return;

        // The poll goes on with the password.
        m_router.clearRequests();
        model.refreshNow();
        QTRY_VERIFY_WITH_TIMEOUT(routerGot(m_router, u"geheim"_s), 30000);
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

    QTemporaryDir m_cues;

    // Runs this case's program side to its end with `bus` as its session bus, doing `meanwhile`
    // while it runs.
    void runProgram(const QString& bus, const std::function<void()>& meanwhile = {})
    {
        QVERIFY(m_cues.isValid());
        for (const QString& word : QDir(m_cues.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(m_cues.filePath(word)));
        qputenv(cuesVariable, m_cues.path().toUtf8());
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus);
        environment.insert(QString::fromLatin1(rowVariable), QString::fromLatin1(QTest::currentDataTag()));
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

    // The scripted service with `password` stored in its default keyring; a locked one's prompts
    // the user closes until told otherwise.
    static void store(ScriptedSecrets& secrets, const QByteArray& password, bool locked)
    {
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, account, password);
        if (locked) {
            secrets.lock(u"login"_s);
            secrets.dismissPrompts(true);
        }
    }

    // The start asked once to unlock, and the user closed the prompt.
    static void startPromptClosed(const ScriptedSecrets& secrets)
    {
        QTRY_VERIFY_WITH_TIMEOUT(secrets.prompts() == 1 && secrets.promptsUp() == 0, 30000);
    }

    // The program against a store that holds the password and answers `lateMs` late: a save of
    // the field as it was shown keeps the stored item as it is.
    void runAgainstALateStore(int lateMs)
    {
        ScriptedSecrets secrets;
        store(secrets, "geheim", false);
        secrets.answerLate(lateMs);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress());
        const QList<ScriptedSecrets::Item> items = secrets.items(account);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].secret, QByteArray("geheim"));
    }

private slots:
    void settingsOpenedBeforeTheStoreAnswers() { runAgainstALateStore(1500); }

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
        store(secrets, "geheim", true);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress(), [&secrets] {
            // The start asks once and the user closes the prompt; then another program unlocks,
            // telling only with CollectionChanged.
            startPromptClosed(secrets);
            secrets.unlockQuietly(u"login"_s);
        });
        QCOMPARE(secrets.prompts(), 1);
    }

    // Saved while the store had not answered yet: the window does not claim a connection the
    // password was missing from, and follows once the store brings it.
    void savedBeforeTheStoreAnswers() { runAgainstALateStore(3000); }

    // A read that would start while a save is written (here the menu's opening, asking to unlock
    // the keyring the start's prompt left locked) starts once the write is done: the router never
    // gets the password the save replaced.
    void readDuringASaveWaitsForIt_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("typed anew") << QByteArray("neu");
        QTest::newRow("emptied") << QByteArray();
    }
    void readDuringASaveWaitsForIt()
    {
        QFETCH(QByteArray, typed);
        ScriptedSecrets secrets;
        store(secrets, "alt", true);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress(), [&secrets] {
            startPromptClosed(secrets);
            // The user accepts the next prompt; the save's write stays under way a while.
            secrets.dismissPrompts(false);
            secrets.holdWrites(true);
            say("start prompt closed");
            QTRY_VERIFY_WITH_TIMEOUT(secrets.heldWrites() == 1, 30000);
            QVERIFY(heard("menu opened"));
            QTest::qWait(2000);
            secrets.answerHeldWrites(true);
        });
        // The save's write asked once, and nothing after it.
        QCOMPARE(secrets.prompts(), 2);
        const QList<ScriptedSecrets::Item> items = secrets.items(account);
        QCOMPARE(items.size(), typed.isEmpty() ? 0 : 1);
        if (!typed.isEmpty())
            QCOMPARE(items[0].secret, typed);
    }

    // A keyring locked while the program runs, as a desktop locks it on idle: with the password in
    // use it stays locked, and the menu's openings ask nothing; with none in use, an opening asks.
    void lockedWhileRunning_data()
    {
        QTest::addColumn<bool>("gnomeKeyring");
        QTest::addColumn<int>("prompts");
        QTest::newRow("in use, scripted service") << false << 0;
        QTest::newRow("in use, gnome-keyring") << true << 0;
        QTest::newRow("none in use, scripted service") << false << 2;
    }
    void lockedWhileRunning()
    {
        QFETCH(bool, gnomeKeyring);
        QFETCH(int, prompts);
        if (gnomeKeyring) {
            PrivateKeyring keyring;
            QVERIFY(keyring.isRunning());
            QVERIFY(keyring.store(account, "geheim"));
            runProgram(keyring.busAddress(), [&keyring] {
                QVERIFY(heard("connected"));
                QVERIFY(keyring.lock());
                say("locked");
            });
            QCOMPARE(keyring.prompts(), prompts);
            return;
        }
        const bool inUse = prompts == 0;
        ScriptedSecrets secrets;
        store(secrets, "geheim", !inUse);
        QVERIFY(secrets.serve());
        runProgram(secrets.busAddress(), [&secrets, inUse] {
            if (inUse) {
                QVERIFY(heard("connected"));
                secrets.lock(u"login"_s);
                say("locked");
            } else {
                startPromptClosed(secrets);
                say("start prompt closed");
            }
        });
        QCOMPARE(secrets.prompts(), prompts);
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
