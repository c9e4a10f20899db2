/*
 * Tests Keychain against the real secret service and checks the results through the secret-tool
 * command as well, so that items written by either side are read by the other. Each case uses a
 * fresh random account. The get helper reads without unlocking and turns any failure into nullopt,
 * while set fails the test when a write does not succeed. The cases cover round trips of awkward
 * text, items stored under the earlier schema, deleting by writing an empty value, replacing an
 * item instead of adding a second one, and invalid UTF-8.
 */
#include "router/Keychain.h"
#include "support/SecretTool.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTest>
#include <QUuid>

// Runs against the real secret service of the test session, through our code and through
// `secret-tool`, so that items are found in both directions.
class TestKeychain : public QObject
{
    Q_OBJECT

    static std::optional<QString> get(const QString& account)
    {
        // Reads with Unlock::never; any error becomes nullopt, so a failed read never compares
        // equal to a string.
        const std::expected<QString, Keychain::Unread> read =
            QCoro::waitFor(Keychain::get(account, Keychain::Unlock::never));
        return read ? std::optional(*read) : std::nullopt;
    }
    static void set(const QString& value, const QString& account)
    {
        QVERIFY(QCoro::waitFor(Keychain::set(value, account)));
    }

    // A fresh account per case keeps the parallel test processes apart.
    static QString freshAccount() { return "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

    static QByteArray toolLookup(const QString& account, int* exitCode = nullptr)
    {
        // Looks the item up by the same service and account attributes that the program writes.
        return secretTool({"lookup", "service", "Zorvane", "account", account}, {}, exitCode);
    }
    static void toolStore(const QString& account, const QByteArray& bytes)
    {
        int exitCode = -1;
        // Stores raw bytes, so a test can plant values that the program itself would not write.
        secretTool({"store", "--label=Zorvane", "service", "Zorvane", "account", account}, bytes, &exitCode);
        QCOMPARE(exitCode, 0);
    }

private slots:
    // get returns an optional, so this comparison passes only for an engaged empty string: an item
    // that was never written reads successfully as empty.
    void neverWrittenReadsEmpty() { QCOMPARE(get(freshAccount()), QString()); }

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
        set(value, ours);
        QCOMPARE(get(ours), value);
        int exitCode = -1;
        // The tool's output must equal the UTF-8 bytes of the value exactly.
        QCOMPARE(toolLookup(ours, &exitCode), value.toUtf8());
        QCOMPARE(exitCode, 0);

        const QString theirs = freshAccount();
        // The reverse direction: an item stored by the tool is read by the program.
        toolStore(theirs, value.toUtf8());
        QCOMPARE(get(theirs), value);
    }

    // An item as earlier versions of the program stored it, with their schema's name.
    void earlierItemIsFound()
    {
        const QString account = freshAccount();
        int exitCode = -1;
        // Stored with the xdg:schema attribute, which must still be matched.
        secretTool({"store", "--label=Zorvane", "xdg:schema", "org.zorvane.Password", "service", "Zorvane",
                    "account", account},
                   "von früher", &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(get(account), QString::fromUtf8("von früher"));
    }

    void emptyValueDeletes()
    {
        const QString account = freshAccount();
        set("secret", account);
        set("", account);
        QCOMPARE(get(account), QString());
        int exitCode = 0;
        // A failed lookup gives no output and a non-zero exit code.
        QCOMPARE(toolLookup(account, &exitCode), QByteArray());
        QVERIFY(exitCode != 0);

        // Deleting what is not there is no failure either.
        set("", account);
        // Deleting a second time still leaves a successful, empty read.
        QCOMPARE(get(account), QString());
    }

    void writeReplacesTheOneItem()
    {
        const QString account = freshAccount();
        set("first", account);
        set("second", account);
        set("second", account);
        const QByteArray items =
            secretTool({"search", "--all", "--unlock", "service", "Zorvane", "account", account});
        // Each listed item has exactly one "[/" in its path, so this counts the items.
        QCOMPARE(items.count("[/"), 1);
        QVERIFY(items.contains("secret = second"));
        // Described as every version of the program has described it.
        QVERIFY(items.contains("label = Zorvane"));
        // The program writes the schema attribute and the label itself.
        QVERIFY(items.contains("schema = org.zorvane.Password"));
        QCOMPARE(get(account), QString("second"));
    }

    void otherAccountsUntouched()
    {
        const QString a = freshAccount();
        const QString b = freshAccount();
        set("for a", a);
        set("for b", b);
        set("", a);
        // Deleting one account leaves the other account's item alone.
        QCOMPARE(get(b), QString("for b"));
    }

    void invalidUtf8ReadsEmpty()
    {
        const QString account = freshAccount();
        toolStore(account, QByteArray("ab\xff\xfe", 4));
        QCOMPARE(toolLookup(account), QByteArray("ab\xff\xfe", 4));
        // Bytes that are not valid UTF-8 read as an empty string instead of as an error.
        QCOMPARE(get(account), QString());
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "TestKeychain.moc"
