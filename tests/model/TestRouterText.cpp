/*
 * Checks RouterText::oneLine, which cleans router or caller text so it fits one line of the
 * program's display. It also checks RouterText::inNotice, which cleans the same way and then
 * shortens to 64 reader-counted characters for a notification. Each data row pairs raw text with
 * the expected result. isolated() builds the U+2068 and U+2069 wrapping that text with
 * right-to-left characters is expected to get.
 */
#include "model/RouterText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// First strong isolate and pop directional isolate: the Unicode pair that keeps the wrapped text's
// direction from leaking into what surrounds it.
const QString isolateStart(QChar(0x2068));
const QString isolateEnd(QChar(0x2069));
QString isolated(const QString& text)
{
    return isolateStart + text + isolateEnd;
}
} // namespace

// Router and caller text in a place that holds one line of the program's own text.
class TestRouterText : public QObject
{
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain number") << u"0301234"_s << u"0301234"_s;
        QTest::newRow("German name") << u"Müller, Jörg"_s << u"Müller, Jörg"_s;
        // Directional overrides, embeddings and isolates are removed, so a reversed number reads
        // in its stored order again.
        QTest::newRow("override reversing a number") << u"\u202E0301234"_s << u"0301234"_s;
        QTest::newRow("override in a duration") << u"0:42\u202E"_s << u"0:42"_s;
        QTest::newRow("embeddings and isolates")
            << u"a\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069i"_s << u"abcdefghi"_s;
        // Each line break, tab, line or paragraph separator and next-line character becomes a
        // single space.
        QTest::newRow("carriage return") << u"Küche\rFlur"_s << u"Küche Flur"_s;
        QTest::newRow("line feed and tab") << u"a\nb\tc"_s << u"a b c"_s;
        QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c\u0085d"_s << u"a b c d"_s;
        // C0 controls such as bell and escape are dropped, but the printable rest of an escape
        // sequence, [31m, stays.
        QTest::newRow("bell and escape") << u"0301\u0007234\u001B[31m"_s << u"0301234[31m"_s;
        QTest::newRow("NUL, DEL and C1 controls") << u"a\u0000b\u007Fc\u009Bd"_s << u"abcd"_s;
        // Text holding right-to-left characters is kept whole and wrapped in one isolate. A single
        // right-to-left mark among digits is enough to trigger this.
        QTest::newRow("Hebrew name") << u"שלום"_s << isolated(u"שלום"_s);
        QTest::newRow("Arabic name and number") << u"مرحبا 123"_s << isolated(u"مرحبا 123"_s);
        QTest::newRow("right-to-left mark") << u"030\u200F1234"_s << isolated(u"030\u200F1234"_s);
        // A closing isolate of its own would end the wrapping early: it goes.
        QTest::newRow("Hebrew with a stray isolate end") << u"שלום\u2069 Min"_s << isolated(u"שלום Min"_s);
        QTest::newRow("emoji") << u"Oma 👵"_s << u"Oma 👵"_s;
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RouterText::oneLine(text), shown);
    }

    // A part of a notice: cleaned as above and cut to 64 characters as a reader counts them.
    void inNotice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // 63 digits plus one more fit exactly at 64. A 65th character forces a cut to 63
        // characters and an ellipsis, 64 in all.
        const QString digits63(63, u'1');
        QTest::newRow("short") << u"0301234"_s << u"0301234"_s;
        QTest::newRow("64 characters stay") << digits63 + u'2' << digits63 + u'2';
        QTest::newRow("65 characters cut") << digits63 + u"23"_s << digits63 + u'…';
        QTest::newRow("10,000 digits") << QString(10'000, u'7') << QString(63, u'7') + u'…';
        // Removing the override and the pop leaves exactly 64 x, which fit without a cut.
        QTest::newRow("cleaned before counting")
            << u"\u202E"_s + QString(64, u'x') + u"\u202C"_s << QString(64, u'x');
        QTest::newRow("line breaks become spaces") << u"Küche\nFlur"_s << u"Küche Flur"_s;
        // The first 63 characters end in a blank, which is trimmed before the ellipsis goes on.
        QTest::newRow("blanks at the cut go") << QString(62, u'a') + u"  bbb"_s << QString(62, u'a') + u'…';
        // Each emoji is two UTF-16 units but one character: 62 + 3 = 65, so one emoji stays before
        // the ellipsis.
        QTest::newRow("emoji not split") << QString(62, u'a') + u"👵👵👵"_s << QString(62, u'a') + u"👵…"_s;
        QTest::newRow("accent not split")
            << QString(62, u'a') + u"e\u0301e\u0301e\u0301"_s << QString(62, u'a') + u"e\u0301…"_s;
        QTest::newRow("right-to-left cut inside its isolate")
            << QString(70, QChar(0x05D0)) << isolated(QString(63, QChar(0x05D0)) + u'…');
    }
    void inNotice()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RouterText::inNotice(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestRouterText)
#include "TestRouterText.moc"
