/*
 * Data-driven Qt tests for NumberInfo::describe, which turns a number into an optional German
 * label, for PhoneNumber::normalize, which reduces a number to a key, and for the sizes and shape
 * of NumberInfo's three prefix tables. Each *_data slot fills rows that the slot of the same name
 * fetches and compares, so column names and types must match between the two. The describe rows
 * follow rules that the normalize rows pin down, such as a leading plus turning into 00.
 */
#include "model/NumberInfo.h"
#include "model/PhoneNumber.h"

#include <QtTest>

class TestNumberInfo : public QObject
{
    Q_OBJECT

private slots:
    void describe_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<std::optional<QString>>("label");
        // An empty optional stands for a number that gets no label at all.
        const auto none = std::optional<QString>();
        // Builds an expected label from a UTF-16 literal, so rows read as plain text and compare
        // as engaged optionals.
        const auto is = [](const char16_t* text) { return std::optional<QString>(QString::fromUtf16(text)); };
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("two digits") << u"12"_qs << none;
        // Each of these digits lies outside the BMP and takes two UTF-16 units, so two digits make
        // four units yet still get no label; the next row's three digits get the local one.
        QTest::newRow("two digits beyond the BMP") << u"\U0001D7CF\U0001D7D0"_qs << none;
        QTest::newRow("three digits beyond the BMP")
            << u"\U0001D7CF\U0001D7D0\U0001D7D1"_qs << is(u"Ortsnetz");
        QTest::newRow("no digits") << u"anonym"_qs << none;
        // A leading plus becomes 00, as the normalize rows show, so +1 counts as three characters
        // and is long enough for a label.
        QTest::newRow("+1 is three characters") << u"+1"_qs << is(u"Ausland · USA/Kanada");
        QTest::newRow("+43") << u"+43 1 5123456"_qs << is(u"Ausland · Österreich");
        QTest::newRow("+7") << u"+7 495 1234567"_qs << is(u"Ausland · Russland/Kasachstan");
        QTest::newRow("longest country code") << u"00420 123 456"_qs << is(u"Ausland · Tschechien");
        // An international code found in no table still gets the bare abroad label, unlike an
        // unknown national area code further down, which gets none.
        QTest::newRow("unknown country") << u"00359 2 123456"_qs << is(u"Ausland");
        QTest::newRow("+49 89") << u"+49 89 1234567"_qs << is(u"München");
        QTest::newRow("0049 89") << u"0049 89 1234567"_qs << is(u"München");
        QTest::newRow("089") << u"089/1234567"_qs << is(u"München");
        QTest::newRow("+49 151") << u"+49 151 12345678"_qs << is(u"Mobilfunk");
        QTest::newRow("016") << u"0160 1234567"_qs << is(u"Mobilfunk");
        QTest::newRow("0179") << u"0179-1234567"_qs << is(u"Mobilfunk");
        // The 0 written in parentheses is not dropped, and the test expects the number to be read
        // as a call abroad instead of Berlin.
        QTest::newRow("+49 (0)30 keeps the 0") << u"+49 (0)30 1234567"_qs << is(u"Ausland · Griechenland");
        QTest::newRow("0800") << u"0800 1234567"_qs << is(u"Kostenlose Servicenummer");
        QTest::newRow("0137") << u"0137 123456"_qs << is(u"Televoting");
        QTest::newRow("0138") << u"0138 123456"_qs << is(u"Televoting");
        QTest::newRow("032") << u"032 12345678"_qs << is(u"Nationale Rufnummer");
        QTest::newRow("0900 with en dash") << u"0900 5 123456"_qs << is(u"Mehrwertdienst – teuer!");
        // 01805 starts like the mobile ranges in the rows above, yet must come out as a service
        // number.
        QTest::newRow("0180 is no mobile") << u"01805 123456"_qs << is(u"Servicenummer");
        QTest::newRow("local") << u"123"_qs << is(u"Ortsnetz");
        // Stars and hashes drop out before the lookup, leaving 314567, which has no leading 0 and
        // so counts as local.
        QTest::newRow("local with stars") << u"*31#4567"_qs << is(u"Ortsnetz");
        // A country prefix with nothing after it gives no label.
        QTest::newRow("0049 alone") << u"0049"_qs << none;
        QTest::newRow("+49 alone") << u"+49"_qs << none;
        QTest::newRow("unknown area code") << u"0999 12345"_qs << none;
        QTest::newRow("separators") << u"0 3 0-1 2"_qs << is(u"Berlin");
        QTest::newRow("030 12") << u"030 12"_qs << is(u"Berlin");
        QTest::newRow("five-digit code") << u"02161 123456"_qs << is(u"Mönchengladbach");
        QTest::newRow("parentheses in name") << u"0335 1234"_qs << is(u"Frankfurt (Oder)");
        QTest::newRow("later + stays") << u"030+1"_qs << is(u"Berlin");
        // Fullwidth digits survive normalizing but are no ASCII 0, so the number is treated as
        // local.
        QTest::newRow("fullwidth digits are kept, match nothing") << u"０３０ 1234"_qs << is(u"Ortsnetz");
    }
    void describe()
    {
        QFETCH(QString, number);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(NumberInfo::describe(number), label);
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("key");
        QTest::newRow("plus") << u"+49 (30) 123-45"_qs << u"03012345"_qs;
        QTest::newRow("0049") << u"0049 30 12345"_qs << u"03012345"_qs;
        QTest::newRow("national") << u"030 / 123 45"_qs << u"03012345"_qs;
        QTest::newRow("abroad") << u"+41 44 1234567"_qs << u"0041441234567"_qs;
        // Only a plus at the very start turns into 00; a later one is kept as it stands.
        QTest::newRow("only the first plus") << u"+1+2"_qs << u"001+2"_qs;
        QTest::newRow("short is fine") << u"+4"_qs << u"004"_qs;
        QTest::newRow("letters and stars dropped") << u"tel:*21#12"_qs << u"2112"_qs;
        // With nothing left the key is a null QString.
        QTest::newRow("nothing left") << u"unbekannt"_qs << QString();
        // Number characters outside ASCII are kept as they are, not mapped to ASCII digits.
        QTest::newRow("number characters beyond ASCII") << u"½٣"_qs << u"½٣"_qs;
    }
    void normalize()
    {
        QFETCH(QString, number);
        QFETCH(QString, key);
        QCOMPARE(PhoneNumber::normalize(number), key);
    }

    void tables_data()
    {
        QTest::addColumn<NumberInfo::Table>("table");
        QTest::addColumn<int>("size");
        QTest::newRow("countries") << NumberInfo::countries() << 34;
        QTest::newRow("special") << NumberInfo::special() << 9;
        QTest::newRow("cities") << NumberInfo::cities() << 77;
    }
    void tables()
    {
        // At most one key of a table may match a number, and labels must compare equal to
        // the same text typed elsewhere.
        QFETCH(NumberInfo::Table, table);
        QFETCH(int, size);
        // The counts fix the table sizes, so adding or removing an entry needs the number here
        // changed too.
        QCOMPARE(table.size(), size);
        for (const auto& [prefix, label] : table) {
            // Every key is a national prefix of at least three characters that starts with 0.
            QVERIFY2(prefix.startsWith(u'0') && prefix.size() >= 3, qPrintable(prefix));
            QCOMPARE(label.normalized(QString::NormalizationForm_C), label);
            for (const auto& other : table) {
                // Comparing addresses skips only the entry itself, so two distinct entries with
                // equal keys still fail the check.
                if (&other.first != &prefix)
                    QVERIFY2(!other.first.startsWith(prefix), qPrintable(prefix + u' ' + other.first));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestNumberInfo)
#include "TestNumberInfo.moc"
