/*
 * Tests the login autostart entry: where it lives, how the program path is quoted into its Exec
 * line, when it counts as enabled, and how enable and disable report failure. It also checks that
 * a starting program rewrites only an entry that is on, keeping the keys others added. GLib's
 * key-file and desktop-app-info readers parse and launch the entry as a session would. init
 * removes the autostart folder before each test, so every test starts with no entry.
 */
#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/desktop/Autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// GLib names a struct field `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")

using namespace Qt::StringLiterals;

// The autostart entry as the desktop reads it: GLib's desktop-entry reader stands in for the
// session manager.
class TestAutostart : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

    // Creates the parent folder first, since init removes it before every test.
    static void writeEntry(const QByteArray& contents, const QString& path = Autostart::entryPath())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // A missing or unreadable file reads as empty, which the "none" row compares against.
    static QByteArray readEntry(const QString& path = Autostart::entryPath())
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The Exec line of the entry at `path`, as the session reads it.
    static QString execLine(const QString& path = Autostart::entryPath())
    {
        // The deleter frees the key file on every return path, including the failed load.
        const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
        // An unreadable file gives an empty string, which never equals a quoted Exec argument.
        if (!g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE,
                                       nullptr))
            return {};
        // GLib hands back a newly allocated string that must be released with g_free; a missing
        // Exec key gives null, which fromUtf8 turns into an empty string.
        const std::unique_ptr<gchar, decltype(&g_free)> exec(
            g_key_file_get_string(file.get(), "Desktop Entry", "Exec", nullptr), &g_free);
        return QString::fromUtf8(exec.get());
    }

    // An entry that starts another build of the program.
    static QByteArray entryOfAnotherBuild()
    {
        // Its Exec points at a different binary than the running test, so a rewrite is visible in
        // the Exec line.
        return "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Zorvane\n"
               "Exec=\"/home/ich/zorvane/build/main/zorvane\"\n";
    }

private slots:
    void init()
    {
        // Removes the folder with its contents, and then a plain file at the folder's path, which
        // failuresAreReported may leave behind.
        QDir(QFileInfo(Autostart::entryPath()).absolutePath()).removeRecursively();
        QFile::remove(QFileInfo(Autostart::entryPath()).absolutePath());
    }

    void entryLivesInTheUsersAutostartFolder()
    {
        QCOMPARE(Autostart::entryPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + u"/autostart/zorvane.desktop"_s);
    }

    void execArgumentIsQuoted_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << u"/usr/bin/zorvane"_s << u"\"/usr/bin/zorvane\""_s;
        QTest::newRow("blank") << u"/opt/Mein Programm"_s << u"\"/opt/Mein Programm\""_s;
        // Inside double quotes, the quote, backtick, dollar and backslash are each escaped with a
        // backslash.
        QTest::newRow("reserved") << u"/a\"b`c$d\\e"_s << u"\"/a\\\"b\\`c\\$d\\\\e\""_s;
        // A percent sign is doubled so that the session does not take it for a field code.
        QTest::newRow("field code") << u"/x/100%u"_s << u"\"/x/100%%u\""_s;
    }
    void execArgumentIsQuoted()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QCOMPARE(Autostart::execArgument(program), argument);
    }

    // The session starts the entry: GLib launches it and the program sees its own path.
    void entryStartsTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"zorvane"_s;
        // Each name carries characters the quoting must get through the session's parser, down to
        // the program's own $0.
        QTest::newRow("blank") << u"Meine Programme/zorvane"_s;
        QTest::newRow("quote and dollar") << u"a\"b$HOME/zorvane"_s;
        QTest::newRow("backtick") << u"`id`/zorvane"_s;
        QTest::newRow("backslash") << u"back\\slash/zorvane"_s;
        QTest::newRow("umlaut") << u"Übersicht/zorvane"_s;
    }
    void entryStartsTheProgram()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString program = folder.filePath(name);
        const QString mark = folder.filePath(u"started"_s);
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes $0 to a temporary file and renames it, so the mark appears only when
        // it is complete and the polling below never reads half a path.
        script.write(
            "#!/bin/sh\nprintf '%s' \"$0\" > \"$ZORVANE_TEST_MARK.tmp\" && mv \"$ZORVANE_TEST_MARK.tmp\" "
            "\"$ZORVANE_TEST_MARK\"\n");
        script.close();
        // The launch needs the script to be executable by its owner.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The launched child inherits the environment, so the script learns where to write the
        // mark.
        qputenv("ZORVANE_TEST_MARK", QFile::encodeName(mark));

        QVERIFY(Autostart::enable(program));
        QVERIFY(Autostart::isEnabled());
        GDesktopAppInfo* info =
            g_desktop_app_info_new_from_filename(QFile::encodeName(Autostart::entryPath()).constData());
        QVERIFY(info);
        // Launches with no files and the default launch context, as a session start would.
        QVERIFY(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, nullptr));
        g_object_unref(info);
        QTRY_VERIFY(QFile::exists(mark));
        QFile started(mark);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // $0 equal to the exact path proves the quoted Exec line reached the program unchanged.
        QCOMPARE(QFile::decodeName(started.readAll()), program);
    }

    void enabledMeansPresentAndNotHidden_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ours") << QByteArray("[Desktop Entry]\nType=Application\nExec=zorvane\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nHidden=true\n") << false;
        QTest::newRow("hidden with blanks") << QByteArray("[Desktop Entry]\nHidden = true\n") << false;
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        QTest::newRow("hidden in another group")
            << QByteArray("[Desktop Entry]\nExec=zorvane\n[Desktop Action x]\nHidden=true\n") << true;
        // A file that is present but cannot be parsed still counts as enabled; only Hidden=true in
        // the Desktop Entry group turns the entry off.
        QTest::newRow("not a key file") << QByteArray("\x01\x02 no entry") << true;
    }
    void enabledMeansPresentAndNotHidden()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        // init has just removed the folder, so no entry exists yet.
        QVERIFY(!Autostart::isEnabled());
        writeEntry(contents);
        QCOMPARE(Autostart::isEnabled(), enabled);
    }

    void disableRemovesTheEntry()
    {
        // Disabling with no entry succeeds without doing anything.
        QVERIFY(Autostart::disable()); // nothing there: nothing to do
        QVERIFY(Autostart::enable(u"/usr/bin/zorvane"_s));
        QVERIFY(QFile::exists(Autostart::entryPath()));
        QVERIFY(Autostart::disable());
        QVERIFY(!QFile::exists(Autostart::entryPath()));
        QVERIFY(!Autostart::isEnabled());
    }

    // Each start writes an entry that is on anew for the program that starts, so that the session
    // starts the program that shows "Bei Anmeldung starten" on; what the user or the desktop
    // added stays. An entry that is off, or none, is left as it is.
    void startWritesTheEntryForThisProgram_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("another build") << entryOfAnotherBuild() << true;
        QTest::newRow("keys of the desktop's")
            << entryOfAnotherBuild() + "X-GNOME-Autostart-Delay=10\nComment[de]=Router im Blick\n"
            << true;
        QTest::newRow("not a key file") << QByteArray("\x01\x02 no entry") << true;
        // An entry the user has turned off, like no entry at all, must stay byte for byte as it
        // is.
        QTest::newRow("hidden") << entryOfAnotherBuild() + "Hidden=true\n" << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void startWritesTheEntryForThisProgram()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, rewritten);
        // An empty row means no entry is written at all.
        if (!before.isEmpty())
            writeEntry(before);
        FritzModel model;
        // Constructing the app performs the start-up rewrite; nothing else is called.
        const ZorvaneApp app(model);
        if (!rewritten) {
            QCOMPARE(QFile::exists(Autostart::entryPath()), !before.isEmpty());
            QCOMPARE(readEntry(), before);
            return;
        }
        // The session starts it as entryStartsTheProgram shows.
        QCOMPARE(execLine(), Autostart::execArgument(QCoreApplication::applicationFilePath()));
        const QByteArray after = readEntry();
        QVERIFY2(after.contains("\nName=Zorvane\n"), after.constData());
        // Keys another tool added must survive the rewrite.
        if (before.contains("X-GNOME")) {
            QVERIFY2(after.contains("\nX-GNOME-Autostart-Delay=10\n"), after.constData());
            QVERIFY2(after.contains("\nComment[de]=Router im Blick\n"), after.constData());
        }
    }

    // The program as the session starts it writes the entry for itself, in its normal mode only.
    void onlyTheMonitorWritesTheEntry_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("monitor") << QStringList() << true;
        QTest::newRow("self-test") << QStringList{u"--selftest"_s} << false;
        QTest::newRow("screenshots") << QStringList{u"--screenshots"_s, u"shots"_s} << false;
    }
    void onlyTheMonitorWritesTheEntry()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, rewritten);
        QTemporaryDir home;
        const QString entry = home.filePath(u"config/autostart/zorvane.desktop"_s);
        writeEntry(entryOfAnotherBuild(), entry);
        // A router that answers nothing: the checks and the poll end at once.
        writeEntry("[General]\nhost=127.0.0.1\n", home.filePath(u"config/Zorvane/Zorvane.conf"_s));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        // No session bus: no instance of another test there takes the program's first start.
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + home.filePath(u"no-bus"_s));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        // Runs the built program itself, not this test binary.
        const QString built = qEnvironmentVariable("ZORVANE_BUILD_DIR") + u"/main/zorvane"_s;
        program.start(built, arguments);
        QVERIFY(program.waitForStarted());
        // The guard kills and reaps the child on every exit path, including a failed check.
        const auto stop = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        if (rewritten) {
            // The monitor keeps running, so the entry is polled for up to 30 s and compared with
            // the canonical path of the built binary.
            QTRY_COMPARE_WITH_TIMEOUT(execLine(entry),
                                      Autostart::execArgument(QFileInfo(built).canonicalFilePath()), 30000);
            return;
        }
        // The self-test and screenshot modes end on their own; they get up to 120 s and must exit
        // with 0.
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 0);
        // Those modes must leave the other build's entry unchanged.
        QCOMPARE(readEntry(entry), entryOfAnotherBuild());
    }

    void failuresAreReported()
    {
        // A file where the folder belongs: nothing can be written (even for root).
        const QString folder = QFileInfo(Autostart::entryPath()).absolutePath();
        // Creates an empty file where the autostart folder belongs, so no entry can be created
        // inside it.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!Autostart::enable(u"/usr/bin/zorvane"_s));
        QVERIFY(!Autostart::isEnabled());
        // Removing the blocker clears the way for the second case, which needs the folder itself.
        QVERIFY(QFile::remove(folder));

        // A folder where the entry belongs cannot be removed as an entry.
        QVERIFY(QDir().mkpath(Autostart::entryPath() + u"/inside"_s));
        // A folder at the entry's path cannot be removed as a file, so disable must report
        // failure.
        QVERIFY(!Autostart::disable());
        QVERIFY(!Autostart::isEnabled());
    }
};

QTEST_MAIN(TestAutostart)
#include "TestAutostart.moc"
