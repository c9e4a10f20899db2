/*
 * Feeds hand-built vCard files through VCard::parse and checks what survives, flattening each card
 * into one "name: numbers" string so a whole file compares as one list. Data-driven cases put a
 * broken card beside a shared clean card, cover the three version dialects, and cover the
 * quoted-printable and charset variants of version 2.1. A last case reads a file with photos
 * skipped and checks that the card still records the offset and length of its bytes, so that
 * parsing just that slice with photos decoded yields the photo.
 */
#include "model/VCard.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "name: number, number" per card, in file order.
QStringList cards(const QByteArray& file)
{
    QStringList seen;
    // Numbers are joined with a comma and a blank, so a card with no number flattens to "name: "
    // and one with two numbers to "name: 030 1, 040 2".
    for (const VCard::Card& card : VCard::parse(file, VCard::Photos::Decode))
        seen << card.name + u": "_s + card.numbers.join(u", "_s);
    return seen;
}

// The well-formed card that most cases place next to a broken one; it flattens to "Bert: 040 2",
// so finding it in the result shows that reading carried on past the broken card.
const QByteArray clean = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bert\r\nTEL:040 2\r\nEND:VCARD\r\n";

} // namespace

// The vCard reader on its own: what address books of every age write, and what they break.
class TestVCard : public QObject
{
    Q_OBJECT
private slots:
    // One card that cannot be read next to a clean one: only the broken one is lost.
    void brokenCardNextToCleanOne_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        const QStringList bert{u"Bert: 040 2"_s};
        // Every broken card is named X, so any X in the result would mean a broken card was partly
        // kept.
        QTest::newRow("line that is no property before")
            << "BEGIN:VCARD\r\nFN:X\r\nTEL:030 1\r\njunk\r\nEND:VCARD\r\n" + clean << bert;
        QTest::newRow("line that is no property after")
            << clean + "BEGIN:VCARD\r\nFN:X\r\njunk\r\nTEL:030 1\r\nEND:VCARD\r\n"
            << bert;
        QTest::newRow("never ends, the next begins")
            << "BEGIN:VCARD\r\nFN:X\r\nTEL:030 1\r\n" + clean << bert;
        QTest::newRow("never ends, at the end of the file") << clean + "BEGIN:VCARD\r\nFN:X\r\nTEL:030 1\r\n"
                                                            << bert;
        QTest::newRow("end without begin") << "FN:X\r\nTEL:030 1\r\nEND:VCARD\r\n" + clean << bert;
        // The length 9 is given so that the embedded zero byte is kept, since a plain C string
        // would stop before it; the clean card appears on both sides of the garbage, and both
        // copies must be read.
        QTest::newRow("garbage between cards")
            << clean + QByteArray("\x00\xff junk\r\n", 9) + clean << bert + bert;
        // vCard 2.1 lets a card carry another (the AGENT property): the inner one is a card too.
        QTest::newRow("card inside a card") << "BEGIN:VCARD\r\nFN:X\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Y\r\nTEL:"
                                               "030 1\r\nEND:VCARD\r\nEND:VCARD\r\n" +
                                                   clean
                                            << QStringList{u"Y: 030 1"_s, u"Bert: 040 2"_s};
    }
    // Compares the whole flattened list, so order and count matter as well as content.
    void brokenCardNextToCleanOne()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QCOMPARE(cards(file), expected);
    }

    // The same contact in each dialect: 2.1 with bare parameter types, 3.0 with TYPE= lists, and
    // 4.0 with no N line and the number given as a tel: URI.
    void versions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("2.1") << QByteArray(
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Muster;Erika\r\nFN:Erika Muster\r\n"
            "TEL;WORK;VOICE:030 1\r\nEND:VCARD\r\n");
        QTest::newRow("3.0") << QByteArray(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Muster;Erika;;;\r\nFN:Erika Muster\r\n"
            "TEL;TYPE=WORK,VOICE:030 1\r\nEND:VCARD\r\n");
        QTest::newRow("4.0") << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Erika Muster\r\n"
                                           "TEL;VALUE=uri;TYPE=work:tel:030 1\r\nEND:VCARD\r\n");
    }
    void versions()
    {
        QFETCH(QByteArray, file);
        // All three must flatten to the same string, so the tel: prefix and the TYPE parameters
        // never reach the numbers.
        QCOMPARE(cards(file), QStringList{u"Erika Muster: 030 1"_s});
    }

    // vCard 2.1 as older phones and desktop address books export it.
    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("fn");
        QTest::addColumn<QString>("name");
        QTest::newRow("UTF-8") << QByteArray(
                                      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller")
                               << u"Jürgen Müller"_s;
        QTest::newRow("Windows-1252")
            << QByteArray("FN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:M=FCller =80") << u"Müller €"_s;
        QTest::newRow("Latin-1, encoding named bare")
            << QByteArray("FN;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Gro=DF") << u"Groß"_s;
        // Without a charset these bytes are not valid UTF-8, and the expected name shows the
        // reader falling back to a single-byte charset.
        QTest::newRow("no charset, not UTF-8")
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:J=FCrgen") << u"Jürgen"_s;
        // A trailing = joins the next line, even in the middle of a multi-byte sequence; the
        // continuation's leading blank is kept in the name.
        QTest::newRow("soft line breaks")
            << QByteArray(
                   "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Hans-J=C3=\r\n=BCrgen Meier-=\r\n Schulz")
            << u"Hans-Jürgen Meier- Schulz"_s;
        // Escaped CR, LF and = are decoded into the value instead of ending the line.
        QTest::newRow("hard line break in the value")
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:Anna=0D=0A=3DAnna") << u"Anna\r\n=Anna"_s;
        // An = followed by non-hex characters, or by too few characters, is left as written.
        QTest::newRow("an = that is no escape")
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:A=ZB=4") << u"A=ZB=4"_s;
        // An unknown charset name does not stop the raw UTF-8 bytes from being read.
        QTest::newRow("unknown charset") << QByteArray("FN;CHARSET=x-nonsense:J\xc3\xbcrgen") << u"Jürgen"_s;
        QTest::newRow("charset without quoted-printable")
            << QByteArray("FN;CHARSET=ISO-8859-1:J\xfcrgen") << u"Jürgen"_s;
    }
    void quotedPrintable()
    {
        QFETCH(QByteArray, fn);
        QFETCH(QString, name);
        // Only the FN line varies; the home number and the clean card after it show that both the
        // card and the file keep being read past that line.
        const QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + fn + "\r\nTEL;HOME:030 1\r\nEND:VCARD\r\n";
        QCOMPARE(cards(file + clean), (QStringList{name + u": 030 1"_s, u"Bert: 040 2"_s}));
    }

    // A 2.1 photo: base64 on indented lines, ended by an empty line; the card's bytes are kept
    // so that the photo can be read again from them alone.
    void photoOfVersion21()
    {
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        const QByteArray b64 = png.toBase64();
        // The base64 is split after 12 characters over two indented lines and ended by the empty
        // line of a 2.1 photo; the TEL line after it checks that property reading resumes.
        const QByteArray file =
            clean + "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Anna\r\nPHOTO;ENCODING=BASE64;TYPE=PNG:\r\n  " +
            b64.left(12) + "\r\n  " + b64.mid(12) + "\r\n\r\nTEL:030 1\r\nEND:VCARD\r\n";
        // With photos skipped, the card still reports hasPhoto, keeps its numbers, and records its
        // offset and length, while the photo bytes stay empty.
        const QList<VCard::Card> read = VCard::parse(file, VCard::Photos::Skip);
        QCOMPARE(read.size(), 2);
        QVERIFY(read[1].hasPhoto);
        QVERIFY(read[1].photo.isEmpty());
        QCOMPARE(read[1].numbers, QStringList{u"030 1"_s});
        // The offset and length index into the same file, so slicing them out gives a card that
        // parses on its own.
        const QList<VCard::Card> again =
            VCard::parse(file.mid(read[1].offset, read[1].length), VCard::Photos::Decode);
        QCOMPARE(again.size(), 1);
        // Only the exact bytes matter, so they are compared as they come back from the round trip.
        QCOMPARE(again[0].photo, png);
    }
};

QTEST_GUILESS_MAIN(TestVCard)
#include "TestVCard.moc"
