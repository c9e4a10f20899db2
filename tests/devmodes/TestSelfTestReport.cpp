// Runs the built program with "--selftest" as a user would, against the fake router on the
// router's real ports. A private network namespace gives it a loopback of its own; a private
// D-Bus session inside it holds the secret service the password is stored in.
#include "support/CannotRun.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

} // namespace

class TestSelfTestReport : public QObject
{
    Q_OBJECT
private:
    QString m_build;
    QString m_script;

    struct Run
    {
        int status = -1;
        QStringList lines; // the report on standard output
    };

    // Runs the self-test with the password stored or not, with Qt's offscreen platform or with no
    // display at all (as over ssh).
    Run selfTest(const QString& password, bool display)
    {
        QTemporaryDir sandbox;
        if (!sandbox.isValid())
            return {};
        for (const char* dir : {"home", "config", "data", "cache", "runtime"})
            QDir(sandbox.path()).mkpath(QString::fromLatin1(dir));
        QFile::setPermissions(sandbox.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QSettings settings(sandbox.filePath("config/Zorvane/Zorvane.conf"), QSettings::IniFormat);
            settings.setValue("host", "127.0.0.1");
            settings.setValue("user", "admin");
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SANDBOX", sandbox.path());
        env.insert("HOME", sandbox.filePath("home"));
        env.insert("XDG_CONFIG_HOME", sandbox.filePath("config"));
        env.insert("XDG_DATA_HOME", sandbox.filePath("data"));
        env.insert("XDG_CACHE_HOME", sandbox.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", sandbox.filePath("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!display) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(name);
        }
        env.insert("FAKEROUTER", m_build + "/tests/fakerouter-server");
        env.insert("ZORVANE", m_build + "/main/zorvane");
        env.insert("ROUTER_PASSWORD", password);
        env.remove("DBUS_SESSION_BUS_ADDRESS");

        QProcess run;
        run.setProcessEnvironment(env);
        run.start("unshare", {"-rn", "bash", m_script});
        if (!run.waitForFinished(120'000)) {
            run.kill();
            run.waitForFinished();
        }
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            qWarning().noquote() << "the self-test run failed:\n"
                                 << QString::fromLocal8Bit(run.readAllStandardError())
                                 << readFile(sandbox.filePath("session.log"))
                                 << readFile(sandbox.filePath("fakerouter.log"));
        return {run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1,
                QString::fromUtf8(run.readAllStandardOutput()).split(u'\n')};
    }

    static QStringList lines(const char* text) { return QString::fromUtf8(text).split(u'\n'); }

private slots:
    void initTestCase()
    {
        m_build = qEnvironmentVariable("ZORVANE_BUILD_DIR");
        QVERIFY2(!m_build.isEmpty(), "ZORVANE_BUILD_DIR is not set");
        // Named from the tests' folder: with a compiler cache that makes source paths relative,
        // the name beside this file is not found.
        m_script = QFINDTESTDATA("devmodes/selftest-in-namespace.sh");
        QVERIFY(!m_script.isEmpty());
        for (const char* tool : {"unshare", "ip", "dbus-run-session", "gnome-keyring-daemon", "secret-tool"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty() ||
                         !QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin"}).isEmpty(),
                     tool);
        if (QProcess::execute("unshare", {"-rn", "true"}) != 0)
            CANNOT_RUN("this system allows no private network namespace (unshare -rn)");
    }

    void report_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("with password") << u"secret"_s << true << lines(expectedWithPassword);
        QTest::newRow("without password") << QString() << true << lines(expectedWithoutPassword);
        QTest::newRow("without display") << QString() << false << lines(expectedWithoutPassword);
    }
    // Compared line by line, so a mismatch names the first differing check.
    void report()
    {
        QFETCH(QString, password);
        QFETCH(bool, display);
        QFETCH(QStringList, expected);
        const Run run = selfTest(password, display);
        QCOMPARE(run.lines, expected);
        QCOMPARE(run.status, 0);
    }

private:
    // The standalone fake router's sample home, seen with the right password.
    static constexpr char expectedWithPassword[] = R"(host: 127.0.0.1
credentials: true
model: FRITZ!Box 7590
wlanServices: 3
sidLogin: ok
callList: 3
phonebookNumbers: 2
phones: 2
tamMessages: 1
tamNew: 1
tamAudio: ok variant=0 bytes=32044 dur=2s
hosts: 3
hostsActive: 2
wlans: ["1:2,4 GHz:an", "2:5 GHz:an", "3:Gastzugang:aus"]
guestQR: ok
smartDevices: ["FRITZ!DECT 200|sw=ON|hkr=-", "FRITZ!DECT 301|sw=-|hkr=21.5", "FRITZ!DECT 440|sw=-|hkr=-", "FRITZ!DECT 200|sw=-|hkr=-"]
updateAvailable: 0
deviceLogLines: 2
numberInfo: ["Berlin", "Mobilfunk", "Ausland · Österreich", "Mehrwertdienst – teuer!"]
)";
    // Without a password only the unauthenticated device description answers.
    static constexpr char expectedWithoutPassword[] = R"(host: 127.0.0.1
credentials: false
model: FRITZ!Box 7590
wlanServices: 3
sidLogin: FEHLER noCredentials
callList: FEHLER authFailed
phonebookNumbers: 0
phones: 0
tamMessages: 0
tamNew: 0
hosts: 0
hostsActive: 0
wlans: []
smartDevices: []
updateAvailable: FEHLER
deviceLog: FEHLER authFailed
numberInfo: ["Berlin", "Mobilfunk", "Ausland · Österreich", "Mehrwertdienst – teuer!"]
)";
};

QTEST_GUILESS_MAIN(TestSelfTestReport)
#include "TestSelfTestReport.moc"
