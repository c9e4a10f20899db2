/*
 * Checks the text formatters for bit rates, fixed decimals, durations and byte counts against
 * tables of inputs and exact expected strings. Each data function fills rows that its same-named
 * test reads with QFETCH. init sets a German default locale before every test, so rows that still
 * expect a dot show that rate and fixed ignore the locale. bytes sets its own locale per row and
 * expects that locale's decimal separator.
 */
#include "model/Fmt.h"

#include <QLocale>
#include <QtTest>
#include <limits>

class TestFmt : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Rates must keep "." whatever the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The unit is chosen before rounding: 999999 is 999.999 kbit/s, stays in kbit and prints as
    // 1000 kbit/s. shortRate uses k below one million and whole M above, so 25400000 gives 25.4
    // Mbit/s but 25M.
    void rate_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("shortRate");
        QTest::newRow("0") << 0.0 << u"0 bit/s"_qs << u"0k"_qs;
        QTest::newRow("499") << 499.0 << u"499 bit/s"_qs << u"0k"_qs;
        QTest::newRow("999") << 999.0 << u"999 bit/s"_qs << u"1k"_qs;
        QTest::newRow("1000") << 1000.0 << u"1 kbit/s"_qs << u"1k"_qs;
        QTest::newRow("999999") << 999'999.0 << u"1000 kbit/s"_qs << u"1000k"_qs;
        QTest::newRow("1000000") << 1'000'000.0 << u"1.0 Mbit/s"_qs << u"1M"_qs;
        QTest::newRow("12345678") << 12'345'678.0 << u"12.3 Mbit/s"_qs << u"12M"_qs;
        QTest::newRow("25400000") << 25'400'000.0 << u"25.4 Mbit/s"_qs << u"25M"_qs;
        // Halves round to the even digit: 1.25 Mbit/s gives 1.2, and 2.5k gives 2k.
        QTest::newRow("tie 1250000 to even") << 1'250'000.0 << u"1.2 Mbit/s"_qs << u"1M"_qs;
        QTest::newRow("tie 2500 to even") << 2500.0 << u"2 kbit/s"_qs << u"2k"_qs;
        QTest::newRow("tie 2500000 to even") << 2'500'000.0 << u"2.5 Mbit/s"_qs << u"2M"_qs;
        // -1500 is below 1000, so rate keeps bit/s, while shortRate divides to -1.5k and rounds to
        // the even -2k.
        QTest::newRow("negative") << -1500.0 << u"-1500 bit/s"_qs << u"-2k"_qs;
        QTest::newRow("no number") << qQNaN() << u"nan bit/s"_qs << u"nank"_qs;
    }
    void rate()
    {
        QFETCH(double, value);
        QFETCH(QString, rate);
        QFETCH(QString, shortRate);
        QCOMPARE(Fmt::rate(value), rate);
        QCOMPARE(Fmt::shortRate(value), shortRate);
    }

    // Rounding works on the exact binary value: 1.25, 0.125 and 2.5 are exact halves and go to the
    // even digit, while the double nearest 0.05 lies just above it and rounds up to 0.1.
    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.25 ties to even") << 1.25 << 1 << u"1.2"_qs;
        QTest::newRow("1.35 is below the tie") << 1.35 << 1 << u"1.4"_qs;
        QTest::newRow("0.125 ties to even") << 0.125 << 2 << u"0.12"_qs;
        QTest::newRow("2.5 ties to even") << 2.5 << 0 << u"2"_qs;
        QTest::newRow("3.5 ties to even") << 3.5 << 0 << u"4"_qs;
        QTest::newRow("-2.5 ties to even") << -2.5 << 0 << u"-2"_qs;
        QTest::newRow("0.05 lies above the tie") << 0.05 << 1 << u"0.1"_qs;
        QTest::newRow("padded") << 7.0 << 2 << u"7.00"_qs;
        QTest::newRow("no grouping") << 12345.6 << 1 << u"12345.6"_qs;
        // -0.4 rounds to zero but keeps its sign.
        QTest::newRow("negative zero") << -0.4 << 0 << u"-0"_qs;
        // Every digit of the exact binary value, as printf writes it.
        QTest::newRow("largest double in full")
            << std::numeric_limits<double>::max() << 2
            << u"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
               u"632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
               u"490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
               u"738177180919299881250404026184124858368.00"_qs;
        QTest::newRow("no number") << qQNaN() << 1 << u"nan"_qs;
        QTest::newRow("infinite") << -qInf() << 1 << u"-inf"_qs;
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Fmt::fixed(value, decimals), text);
    }

    // At most two units appear, and smaller parts are cut rather than rounded: 3599 s is 59 Min,
    // 86399 s is 23 Std 59 Min, and 90061 s (one day, one hour, 61 s) is 1 T 1 Std.
    void duration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0 Min"_qs;
        QTest::newRow("59") << qint64(59) << u"0 Min"_qs;
        QTest::newRow("60") << qint64(60) << u"1 Min"_qs;
        QTest::newRow("3599") << qint64(3599) << u"59 Min"_qs;
        QTest::newRow("3600") << qint64(3600) << u"1 Std 0 Min"_qs;
        QTest::newRow("86399") << qint64(86'399) << u"23 Std 59 Min"_qs;
        QTest::newRow("86400") << qint64(86'400) << u"1 T 0 Std"_qs;
        QTest::newRow("90061") << qint64(90'061) << u"1 T 1 Std"_qs;
        QTest::newRow("-61") << qint64(-61) << u"-1 Min"_qs;
        QTest::newRow("-3600") << qint64(-3600) << u"0 Min"_qs;
        // 86400000 s is exactly 1000 days, and the extra 7200 s add 2 hours.
        QTest::newRow("1000 days") << qint64(86'400'000 + 7200) << u"1000 T 2 Std"_qs;
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(Fmt::duration(seconds), text);
    }

    // Each row sets its own locale, overriding the German default from init, and the separator
    // follows it: 12,3 MB against 12.3 MB. The fraction of 999.9 is dropped, not rounded.
    void bytes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("de 999") << u"de_DE"_qs << 999.0 << u"999 Bytes"_qs;
        QTest::newRow("de fraction dropped") << u"de_DE"_qs << 999.9 << u"999 Bytes"_qs;
        QTest::newRow("de 1000") << u"de_DE"_qs << 1000.0 << u"1 kB"_qs;
        QTest::newRow("de 12345678") << u"de_DE"_qs << 12'345'678.0 << u"12,3 MB"_qs;
        QTest::newRow("de 1234567890") << u"de_DE"_qs << 1'234'567'890.0 << u"1,23 GB"_qs;
        QTest::newRow("en 12345678") << u"en_US"_qs << 12'345'678.0 << u"12.3 MB"_qs;
        QTest::newRow("en 5 TB") << u"en_US"_qs << 5e12 << u"5.00 TB"_qs;
        QTest::newRow("en negative") << u"en_US"_qs << -1500.0 << u"-2 kB"_qs;
        QTest::newRow("no number") << u"en_US"_qs << qQNaN() << u"0 bytes"_qs;
    }
    void bytes()
    {
        QFETCH(QString, locale);
        QFETCH(double, count);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Fmt::bytes(count), text);
    }

    // Values beyond the largest unit stay in EB, and negative infinity still keeps its minus sign.
    void bytesOutsideRangeStaysSane()
    {
        QLocale::setDefault(QLocale(u"en_US"_qs));
        QVERIFY(Fmt::bytes(1e300).endsWith(u"EB"_qs));
        QVERIFY(Fmt::bytes(-std::numeric_limits<double>::infinity()).startsWith(u'-'));
    }
};

QTEST_GUILESS_MAIN(TestFmt)
#include "TestFmt.moc"
