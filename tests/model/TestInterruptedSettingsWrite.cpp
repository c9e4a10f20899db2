#include "model/Settings.h"
#include "support/SettingsSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <sys/file.h>

using namespace Qt::StringLiterals;

namespace {
const char* const writeForever = "--write-forever";
const char* const startOnly = "--start";
const char* const writeOnce = "--write-once";

// What a program run of `mode` does with the settings, in a process of its own.
int programSide(const char* mode)
{
    Settings& settings = Settings::shared();
    if (qstrcmp(mode, writeForever) == 0) {
        // Each value waits for its write, so that the kill finds one under way.
        for (int counter = 1;; ++counter) {
            settings.setValue(u"counter"_s, counter);
            settings.setValue(u"text"_s, QString(counter % 400, u'x'));
            settings.flush();
        }
    }
    if (qstrcmp(mode, writeOnce) == 0)
        settings.setValue(u"written"_s, true);
    settings.flush();
    return 0;
}
} // namespace

// A program killed in the middle of writing its settings leaves its new file or the lock it took
// behind; the next start, or the next write, removes them and keeps the file it put in place. A
// lock that a live process holds is left to it.
class TestInterruptedSettingsWrite : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

    static QString folder() { return QFileInfo(QSettings(u"Zorvane"_s, u"Zorvane"_s).fileName()).path(); }
    static QString file(const QString& name) { return folder() + u'/' + name; }
    static QStringList files() { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    static bool run(const char* mode)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit &&
               program.exitCode() == 0;
    }

    // The file as a start reads it: whole, with the values of a finished write.
    static void verifyIntact(bool written)
    {
        QSettings settings(file(u"Zorvane.conf"_s), QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        const int counter = settings.value(u"counter"_s).toInt();
        QVERIFY(counter > 0);
        QCOMPARE(settings.value(u"text"_s).toString(), QString(counter % 400, u'x'));
        QCOMPARE(settings.value(u"written"_s).toBool(), written);
    }

private slots:
    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    void killedWriteIsCleanedUp_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("next start") << QByteArray(startOnly);
        QTest::newRow("next write") << QByteArray(writeOnce);
    }
    void killedWriteIsCleanedUp()
    {
        QFETCH(QByteArray, next);
        int leftBehind = 0;
        for (int kill = 0; kill < 15; ++kill) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedChannels);
            writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(writeForever)});
            QVERIFY(writer.waitForStarted());
            QVERIFY(QTest::qWaitFor([] { return QFile::exists(file(u"Zorvane.conf"_s)); }, 10000));
            QTest::qWait(int(QRandomGenerator::global()->bounded(20, 120)));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            if (files() != QStringList{u"Zorvane.conf"_s})
                ++leftBehind;

            QVERIFY(run(next.constData()));
            QCOMPARE(files(), QStringList{u"Zorvane.conf"_s});
            verifyIntact(next == writeOnce);
            if (next == writeOnce)
                QVERIFY(QFile::remove(file(u"Zorvane.conf"_s)));
        }
        // The kills did come in the middle of writes.
        QVERIFY(leftBehind > 0);
    }

    // A kill while its lock file was being made leaves one that names no holder.
    void halfMadeLockIsCleanedUp_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("the file's") << u"Zorvane.conf.lock"_s;
        QTest::newRow("the new file's") << u"Zorvane.conf.new.lock"_s;
    }
    void halfMadeLockIsCleanedUp()
    {
        QFETCH(QString, lock);
        QVERIFY(run(writeOnce));
        QFile halfMade(file(lock));
        QVERIFY(halfMade.open(QIODevice::WriteOnly));
        halfMade.close();
        QVERIFY(run(startOnly));
        QCOMPARE(files(), QStringList{u"Zorvane.conf"_s});
    }

    // Another instance writing just now holds the locks: its files stay, and a write waits for it.
    void liveLocksAreLeftAlone()
    {
        QVERIFY(run(writeOnce));
        {
            QLockFile newFileLock(file(u"Zorvane.conf.new.lock"_s));
            QVERIFY(newFileLock.tryLock(0));
            QFile newFile(file(u"Zorvane.conf.new"_s));
            QVERIFY(newFile.open(QIODevice::WriteOnly));
            QVERIFY(newFile.write("[General]\nhalf=1\n") > 0);
            newFile.close();
            QVERIFY(run(startOnly));
            QVERIFY(newFileLock.isLocked());
            QCOMPARE(files(),
                     (QStringList{u"Zorvane.conf"_s, u"Zorvane.conf.new"_s, u"Zorvane.conf.new.lock"_s}));
            QVERIFY(QFile::remove(file(u"Zorvane.conf.new"_s)));
        }
        {
            // Still being made: locked, but the holder not yet written into it.
            QFile making(file(u"Zorvane.conf.new.lock"_s));
            QVERIFY(making.open(QIODevice::WriteOnly));
            QCOMPARE(::flock(making.handle(), LOCK_EX | LOCK_NB), 0);
            QVERIFY(run(startOnly));
            QVERIFY(making.exists());
            making.close();
            QVERIFY(making.remove());
        }

        QLockFile writing(file(u"Zorvane.conf.lock"_s));
        QVERIFY(writing.tryLock(0));
        QVERIFY(QFile::remove(file(u"Zorvane.conf"_s)));
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(writeOnce)});
        QVERIFY(program.waitForStarted());
        QTest::qWait(1000);
        QVERIFY(!QFile::exists(file(u"Zorvane.conf"_s)));
        QVERIFY(writing.isLocked());
        writing.unlock();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(files(), QStringList{u"Zorvane.conf"_s});
        QCOMPARE(QSettings(file(u"Zorvane.conf"_s), QSettings::IniFormat).value(u"written"_s).toBool(), true);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The program side's settings go where the test side's sandbox put them.
    if (argc == 2 && QByteArray(argv[1]).startsWith("--"))
        return programSide(argv[1]);
    TestInterruptedSettingsWrite test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestInterruptedSettingsWrite.moc"
