#include "support/SettingsSandbox.h"
#include "ui/desktop/Autostart.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

    static void writeEntry(const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(Autostart::entryPath()).absolutePath());
        QFile file(Autostart::entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private slots:
    void init()
    {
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
        QTest::newRow("reserved") << u"/a\"b`c$d\\e"_s << u"\"/a\\\"b\\`c\\$d\\\\e\""_s;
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
        script.write(
            "#!/bin/sh\nprintf '%s' \"$0\" > \"$ZORVANE_TEST_MARK.tmp\" && mv \"$ZORVANE_TEST_MARK.tmp\" "
            "\"$ZORVANE_TEST_MARK\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZORVANE_TEST_MARK", QFile::encodeName(mark));

        QVERIFY(Autostart::enable(program));
        QVERIFY(Autostart::isEnabled());
        GDesktopAppInfo* info =
            g_desktop_app_info_new_from_filename(QFile::encodeName(Autostart::entryPath()).constData());
        QVERIFY(info);
        QVERIFY(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, nullptr));
        g_object_unref(info);
        QTRY_VERIFY(QFile::exists(mark));
        QFile started(mark);
        QVERIFY(started.open(QIODevice::ReadOnly));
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
        QTest::newRow("not a key file") << QByteArray("\x01\x02 no entry") << true;
    }
    void enabledMeansPresentAndNotHidden()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        QVERIFY(!Autostart::isEnabled());
        writeEntry(contents);
        QCOMPARE(Autostart::isEnabled(), enabled);
    }

    void disableRemovesTheEntry()
    {
        QVERIFY(Autostart::disable()); // nothing there: nothing to do
        QVERIFY(Autostart::enable(u"/usr/bin/zorvane"_s));
        QVERIFY(QFile::exists(Autostart::entryPath()));
        QVERIFY(Autostart::disable());
        QVERIFY(!QFile::exists(Autostart::entryPath()));
        QVERIFY(!Autostart::isEnabled());
    }

    void failuresAreReported()
    {
        // A file where the folder belongs: nothing can be written (even for root).
        const QString folder = QFileInfo(Autostart::entryPath()).absolutePath();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!Autostart::enable(u"/usr/bin/zorvane"_s));
        QVERIFY(!Autostart::isEnabled());
        QVERIFY(QFile::remove(folder));

        // A folder where the entry belongs cannot be removed as an entry.
        QVERIFY(QDir().mkpath(Autostart::entryPath() + u"/inside"_s));
        QVERIFY(!Autostart::disable());
        QVERIFY(!Autostart::isEnabled());
    }
};

QTEST_MAIN(TestAutostart)
#include "TestAutostart.moc"
