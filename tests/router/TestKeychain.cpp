#include "router/Keychain.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

// Runs against the real secret service of the test session, through our code and through
// `secret-tool`, so that items are found in both directions.
class TestKeychain : public QObject
{
    Q_OBJECT

    // A fresh account per case keeps the parallel test processes apart.
    static QString freshAccount() { return "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

    static QByteArray secretTool(const QStringList& arguments, const QByteArray& input = {},
                                 int* exitCode = nullptr)
    {
        QProcess p;
        p.start("secret-tool", arguments);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(20000))
            qFatal("secret-tool did not finish");
        if (exitCode)
            *exitCode = p.exitCode();
        return p.readAllStandardOutput();
    }
    static QByteArray toolLookup(const QString& account, int* exitCode = nullptr)
    {
        return secretTool({"lookup", "service", "Zorvane", "account", account}, {}, exitCode);
    }
    static void toolStore(const QString& account, const QByteArray& bytes)
    {
        int exitCode = -1;
        secretTool({"store", "--label=Zorvane", "service", "Zorvane", "account", account}, bytes, &exitCode);
        QCOMPARE(exitCode, 0);
    }

private slots:
    void neverWrittenReadsEmpty() { QCOMPARE(Keychain::get(freshAccount()), QString()); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ascii") << "geheim123";
        QTest::newRow("umlauts and emoji") << QString::fromUtf8("äbc ß € 😀");
        QTest::newRow("blanks kept") << "  pass word \t";
        QTest::newRow("only blanks") << "   ";
        QTest::newRow("symbols") << "$%&\"'<>;\\";
    }
    void roundTrip()
    {
        QFETCH(QString, value);

        const QString ours = freshAccount();
        Keychain::set(value, ours);
        QCOMPARE(Keychain::get(ours), value);
        int exitCode = -1;
        QCOMPARE(toolLookup(ours, &exitCode), value.toUtf8());
        QCOMPARE(exitCode, 0);

        const QString theirs = freshAccount();
        toolStore(theirs, value.toUtf8());
        QCOMPARE(Keychain::get(theirs), value);
    }

    void emptyValueDeletes()
    {
        const QString account = freshAccount();
        Keychain::set("secret", account);
        Keychain::set("", account);
        QCOMPARE(Keychain::get(account), QString());
        int exitCode = 0;
        QCOMPARE(toolLookup(account, &exitCode), QByteArray());
        QVERIFY(exitCode != 0);

        // Deleting what is not there is no failure either.
        Keychain::set("", account);
        QCOMPARE(Keychain::get(account), QString());
    }

    void writeReplacesTheOneItem()
    {
        const QString account = freshAccount();
        Keychain::set("first", account);
        Keychain::set("second", account);
        Keychain::set("second", account);
        const QByteArray items =
            secretTool({"search", "--all", "--unlock", "service", "Zorvane", "account", account});
        QCOMPARE(items.count("[/"), 1);
        QVERIFY(items.contains("secret = second"));
        QCOMPARE(Keychain::get(account), QString("second"));
    }

    void otherAccountsUntouched()
    {
        const QString a = freshAccount();
        const QString b = freshAccount();
        Keychain::set("for a", a);
        Keychain::set("for b", b);
        Keychain::set("", a);
        QCOMPARE(Keychain::get(b), QString("for b"));
    }

    void invalidUtf8ReadsEmpty()
    {
        const QString account = freshAccount();
        toolStore(account, QByteArray("ab\xff\xfe", 4));
        QCOMPARE(toolLookup(account), QByteArray("ab\xff\xfe", 4));
        QCOMPARE(Keychain::get(account), QString());
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "TestKeychain.moc"
