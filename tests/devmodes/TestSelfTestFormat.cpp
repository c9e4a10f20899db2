/*
 * Table-driven checks of the SelfTestFormat helpers that turn router data into the self-test
 * report's text. quoted escapes a string into a double-quoted literal, and list joins quoted
 * elements into a bracketed list. decimal prints a double, failure names a TR064Error after a
 * FEHLER prefix, and line prints one sanitized "key: value" line. wlan and smartDevice reduce
 * records to compact element strings. The expected strings fix the exact formats that the report
 * lines are built from.
 */
#include "devmodes/SelfTestFormat.h"
#include "model/Records.h"
#include "router/TR064Error.h"

#include <QTest>
#include <limits>

class TestSelfTestFormat : public QObject
{
    Q_OBJECT
private slots:
    void quoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Büro-Telefon"
                               << "\"Büro-Telefon\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        // The quote and the backslash each get a backslash: a"b\c becomes "a\"b\\c".
        QTest::newRow("quote and backslash") << "a\"b\\c"
                                             << "\"a\\\"b\\\\c\"";
        // Apostrophes are escaped too, as \'.
        QTest::newRow("apostrophe") << "it's"
                                    << "\"it\\'s\"";
        QTest::newRow("line breaks and tab") << "a\nb\rc\td"
                                             << "\"a\\nb\\rc\\td\"";
        QTest::newRow("other controls")
            << QStringLiteral("a\x1b b\x7f") + QChar(0x85) << "\"a\\u{1b} b\\u{7f}\\u{85}\"";
        QTest::newRow("nul") << QString(QChar(0)) << "\"\\0\"";
        // Printable characters beyond ASCII, emoji included, pass through unescaped.
        QTest::newRow("non-ASCII stays") << "Ausland · Österreich – 😀"
                                         << "\"Ausland · Österreich – 😀\"";
    }
    void quoted()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SelfTestFormat::quoted(text), expected);
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QStringList{} << "[]";
        QTest::newRow("one") << QStringList{"1:5 GHz:aus"} << "[\"1:5 GHz:aus\"]";
        // Elements are escaped one by one before joining, so a quote and comma inside an element
        // cannot be read as a separator.
        QTest::newRow("separator inside an element")
            << QStringList{"a\", \"b", "c"} << "[\"a\\\", \\\"b\", \"c\"]";
    }
    void list()
    {
        QFETCH(QStringList, elements);
        QFETCH(QString, expected);
        QCOMPARE(SelfTestFormat::list(elements), expected);
    }

    void decimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Whole numbers keep a trailing .0, others use the shortest digits that read back to the
        // same double.
        QTest::newRow("half degrees") << 21.5 << "21.5";
        QTest::newRow("fully on") << 100.0 << "100.0";
        QTest::newRow("off") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole number") << 1234567.0 << "1234567.0";
        // Very large and very small magnitudes switch to exponent form with at least two exponent
        // digits, as 1e20 gives 1e+20.
        QTest::newRow("huge") << 1e20 << "1e+20";
        QTest::newRow("tiny") << 1e-7 << "1e-07";
        // NaN and infinity print as lowercase nan and inf.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "inf";
    }
    void decimal()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(SelfTestFormat::decimal(value), expected);
    }

    void failure()
    {
        // Each error prints as FEHLER plus its kind, with the HTTP status or the quoted UPnP code
        // in parentheses.
        QCOMPARE(SelfTestFormat::failure(TR064Error::authFailed()), "FEHLER authFailed");
        QCOMPARE(SelfTestFormat::failure(TR064Error::noCredentials()), "FEHLER noCredentials");
        QCOMPARE(SelfTestFormat::failure(TR064Error::http(404)), "FEHLER http(404)");
        QCOMPARE(SelfTestFormat::failure(TR064Error::upnp("714")), "FEHLER upnp(\"714\")");
    }

    // Router values print as one line each, and no override turns them around.
    void line_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "FRITZ!Box 7590"
                               << "model: FRITZ!Box 7590\n";
        QTest::newRow("override and pop")
            << QStringLiteral("\u202Eexe.txt\u202C Anna") << "model: exe.txt Anna\n";
        // A line break becomes a space, so a value cannot inject a second "key: value" line into
        // the report.
        QTest::newRow("line break") << "FRITZ!Box\nupdateAvailable: 1"
                                    << "model: FRITZ!Box updateAvailable: 1\n";
        // Right-to-left text is wrapped in first-strong isolate and pop-isolate marks, U+2068 and
        // U+2069, so it stays inside its own span.
        QTest::newRow("right-to-left name isolated")
            << QStringLiteral("שלום") << QStringLiteral("model: \u2068שלום\u2069\n");
        // The override disappears even when it sits inside an already formatted list element.
        QTest::newRow("override inside a list element")
            << SelfTestFormat::list({QStringLiteral("\u202E1:5 GHz:an")}) << "model: [\"1:5 GHz:an\"]\n";
    }
    void line()
    {
        QFETCH(QString, value);
        QFETCH(QString, printed);
        QCOMPARE(SelfTestFormat::line(QStringLiteral("model"), value), printed);
    }

    void elements()
    {
        // Only the number, the text 5 GHz or Gastzugang, and an or aus appear; the names Heim and
        // Gäste are left out.
        QCOMPARE(SelfTestFormat::wlan(WLANInfo{1, "Heim", false, "5 GHz", false}), "1:5 GHz:aus");
        QCOMPARE(SelfTestFormat::wlan(WLANInfo{3, "Gäste", true, "Gastzugang", true}), "3:Gastzugang:an");

        SmartDevice plug;
        plug.name = "Stehlampe";
        plug.product = "FRITZ!DECT 200";
        plug.switchState = "ON";
        // Fields that are not set print as -, and the device name is not part of the element.
        QCOMPARE(SelfTestFormat::smartDevice(plug), "FRITZ!DECT 200|sw=ON|hkr=-");

        SmartDevice thermostat;
        thermostat.product = "FRITZ!DECT 301";
        thermostat.hkrSet = 21.5;
        QCOMPARE(SelfTestFormat::smartDevice(thermostat), "FRITZ!DECT 301|sw=-|hkr=21.5");
        // The setpoint goes through the decimal format, so 100.0 keeps its .0.
        thermostat.hkrSet = 100.0;
        QCOMPARE(SelfTestFormat::smartDevice(thermostat), "FRITZ!DECT 301|sw=-|hkr=100.0");
    }
};

QTEST_GUILESS_MAIN(TestSelfTestFormat)
#include "TestSelfTestFormat.moc"
