/*
 * Table-driven check of LaunchMode::decide. Each row gives a whole argument list and the kind and
 * folder it must yield; most rows have the program path at index 0. The rows fix the parsing
 * rules: --screenshots needs a following value and then wins over --selftest, and only the first
 * --screenshots counts. Matching is exact and case-sensitive, and --selftest is found at any
 * position, index 0 included. decide_data fills the table and decide runs once per row.
 */
#include "devmodes/LaunchMode.h"

#include <QTest>

// Registers the enum with Qt's meta-type system so it can serve as a test column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(LaunchMode::Kind)

class TestLaunchMode : public QObject
{
    Q_OBJECT
private slots:
    void decide_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LaunchMode::Kind>("kind");
        QTest::addColumn<QString>("folder");

        using K = LaunchMode::Kind;
        const QString app = QStringLiteral("/usr/bin/zorvane");
        QTest::newRow("no arguments") << QStringList{app} << K::Normal << QString();
        QTest::newRow("empty list") << QStringList{} << K::Normal << QString();
        QTest::newRow("screenshots with folder")
            << QStringList{app, "--screenshots", "/tmp/shots"} << K::Screenshots << "/tmp/shots";
        QTest::newRow("screenshots last is ignored")
            << QStringList{app, "--screenshots"} << K::Normal << QString();
        QTest::newRow("selftest") << QStringList{app, "--selftest"} << K::SelfTest << QString();
        // The argument after --screenshots is taken as the folder even when it looks like a flag,
        // so --selftest is consumed here and never selects a mode.
        QTest::newRow("selftest as screenshot folder")
            << QStringList{app, "--screenshots", "--selftest"} << K::Screenshots << "--selftest";
        QTest::newRow("screenshots win over selftest")
            << QStringList{app, "--selftest", "--screenshots", "out"} << K::Screenshots << "out";
        // A --screenshots with nothing after it is ignored, so the earlier --selftest still
        // decides the kind.
        QTest::newRow("selftest with folderless screenshots")
            << QStringList{app, "--selftest", "--screenshots"} << K::SelfTest << QString();
        // Only the separate-argument form is recognized; --screenshots=out is an unknown argument
        // and leaves Normal.
        QTest::newRow("equals form is no match")
            << QStringList{app, "--screenshots=out"} << K::Normal << QString();
        QTest::newRow("case matters")
            << QStringList{app, "--SelfTest", "--Screenshots", "x"} << K::Normal << QString();
        QTest::newRow("first screenshots counts")
            << QStringList{app, "--screenshots", "a", "--screenshots", "b"} << K::Screenshots << "a";
        QTest::newRow("selftest anywhere")
            << QStringList{app, "--test-call", "x", "--selftest"} << K::SelfTest << QString();
        // With no program path the first element is still scanned, so the scan does not skip index
        // 0 unconditionally.
        QTest::newRow("program path takes part in the selftest scan")
            << QStringList{"--selftest"} << K::SelfTest << QString();
        QTest::newRow("program path takes part in the screenshot scan")
            << QStringList{"--screenshots", "--selftest"} << K::Screenshots << "--selftest";
        // An empty string after --screenshots is still a folder; the expected null QString passes
        // because QString compares null and empty as equal.
        QTest::newRow("empty folder is still a folder")
            << QStringList{app, "--screenshots", ""} << K::Screenshots << QString();
    }

    void decide()
    {
        QFETCH(QStringList, arguments);
        QFETCH(LaunchMode::Kind, kind);
        QFETCH(QString, folder);
        // decide is static and returns a plain value; folder must be empty whenever no folder
        // applies.
        const LaunchMode mode = LaunchMode::decide(arguments);
        QCOMPARE(mode.kind, kind);
        QCOMPARE(mode.folder, folder);
    }
};

QTEST_GUILESS_MAIN(TestLaunchMode)
#include "TestLaunchMode.moc"
