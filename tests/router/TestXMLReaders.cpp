/*
 * Tests three readers of router XML answers: XMLLeaves::parse, which maps element names to trimmed
 * text; XMLRecords::parse, which gathers the fields of each record element, with an optional limit
 * and stop token; and XMLRepair::repaired. Most tests are data driven: each _data slot adds named
 * rows to typed columns, and QTest then runs the slot of the same name once per row, reading the
 * row back with QFETCH. SpoiltLists draws spoilt call lists from a fixed seed, so the 2000 random
 * rounds of the repair test are the same on every run.
 */
#include "router/XMLLeaves.h"
#include "router/XMLRecords.h"
#include "router/XMLRepair.h"

#include <QTest>
#include <QXmlStreamReader>
#include <random>

using Leaves = XMLLeaves::Map;
using Records = QList<XMLRecords::Record>;

namespace {
// Call lists made at random from a fixed seed, their texts and attributes full of references
// (taken, refused and named), then spoilt by control bytes and bytes that are not UTF-8 put
// anywhere between the list's first and last byte, inside tags and references too.
class SpoiltLists
{
public:
    // The list and the number of calls in it.
    std::pair<QByteArray, int> next()
    {
        // The texts mix plain words, entity references and numeric references that XML accepts or
        // refuses, so the repair must tell the kinds apart inside ids, names and numbers.
        static const QList<QByteArray> texts{
            "Anna", " ",    "M\xc3\xbcller", "&amp;",    "&lt;",       "&#228;",   "&#xE4;", "&#x1B;",
            "&#1;", "&#0;", "&#xFFFE;",      "&#xD800;", "&#1114112;", "&#x0041;", "&#65;",  "0301234"};
        // The NUL is built as QByteArray(1, '\0') because a QByteArray made from a C string stops
        // at the first NUL and would be empty.
        static const QList<QByteArray> spoilers{"\x1b",     "\x01",         QByteArray(1, '\0'), "\xff",
                                                "\xc0\x80", "\xed\xa0\x80", "\xef\xbf\xbe",      "\xe2\x82"};
        // below(most + 1) gives 0 to most pieces, so text(2) joins 0, 1 or 2 texts, and an id,
        // name or number may be empty.
        const auto text = [this](int most) {
            QByteArray joined;
            for (int n = below(most + 1); n > 0; --n)
                joined += pick(texts);
            return joined;
        };
        // Between 1 and 4 calls, the count returned beside the list.
        const int calls = 1 + below(4);
        QByteArray list = "<List>";
        for (int i = 0; i < calls; ++i)
            list += "<Call id=\"" + text(2) + "\"><Name>" + text(4) + "</Name><Number>" + text(2) +
                    "</Number></Call>\n";
        list += "</List>";
        // Spoilers go between bytes of the clean list, never into one another.
        QList<qsizetype> places;
        // Between 1 and 6 places, each from 1 to size - 1, so a spoiler never lands before the
        // first byte or after the last one.
        for (int n = 1 + below(6); n > 0; --n)
            places.append(1 + below(int(list.size()) - 1));
        // Inserting from the highest place down leaves the lower places where they were in the
        // clean list; inserting upward would shift them into spoilers already put in. Equal places
        // only put two spoilers side by side.
        std::sort(places.begin(), places.end(), std::greater());
        for (const qsizetype place : places)
            list.insert(place, pick(spoilers));
        // The declaration is added after spoiling, so it stays whole, and the count is that of the
        // clean list.
        return {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + list, calls};
    }

    // Bytes of no shape from the pieces a repair looks at.
    QByteArray noise()
    {
        // The pieces are the starts and ends of references, digits, brackets, an attribute opener,
        // control bytes and lone bytes of multi-byte sequences, so their joins often look almost
        // like references.
        static const QList<QByteArray> pieces{"&", "&#", "&#x", "#", "x",    "1",    "B",    ";",    "<",
                                              ">", "a",  "=\"", " ", "\x1b", "\xff", "\xc3", "\xa9", "\x80"};
        QByteArray bytes;
        // 0 to 24 pieces, so noise may be empty.
        for (int n = below(25); n > 0; --n)
            bytes += pick(pieces);
        return bytes;
    }

private:
    // bound must be positive: zero would divide by zero. Every call here passes at least 1.
    int below(int bound) { return int(m_random() % unsigned(bound)); }
    QByteArray pick(const QList<QByteArray>& from) { return from[below(int(from.size()))]; }

    // A fixed seed makes each run draw the same lists, so a failure can be repeated.
    std::minstd_rand m_random{37};
};

// True only if QXmlStreamReader gets through all of the input with no error; an error also makes
// atEnd true, so the loop ends either way.
bool readsWithoutError(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}
} // namespace

// QTest runs each private slot as a test, and each slot ending in _data feeds the slot of the same
// name.
class TestXMLReaders : public QObject
{
    Q_OBJECT
private slots:
    void leaves_data();
    void leaves();
    void records_data();
    void records();
    void recordsUpToALimit();
    void spoiltRecordCostsOnlyItself_data();
    void spoiltRecordCostsOnlyItself();
    void repairLeavesNothingToRepair();
    void recordsUntilStopped();
    void first();
};

// Each row gives an input and the exact map expected: later rows show that the first non-blank
// text for a name wins and that errors keep what was read before them.
void TestXMLReaders::leaves_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Leaves>("expected");
    QTest::newRow("soap answer")
        << QByteArray("<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"e\"><s:Body>"
                      "<u:GetInfoResponse xmlns:u=\"x\">\n<NewEnable>1</NewEnable>\n"
                      "<NewSSID> Home </NewSSID>\n</u:GetInfoResponse></s:Body></s:Envelope>")
        << Leaves{{"NewEnable", "1"}, {"NewSSID", "Home"}};
    // The name is taken without its prefix, and the first element with that name wins whether or
    // not it is prefixed.
    QTest::newRow("prefixed first wins")
        << QByteArray("<r><a:Name>one</a:Name><Name>two</Name></r>") << Leaves{{"Name", "one"}};
    QTest::newRow("unprefixed first wins")
        << QByteArray("<r><Name>one</Name><b:Name>two</b:Name></r>") << Leaves{{"Name", "one"}};
    QTest::newRow("white space does not block a later text")
        << QByteArray("<r><Name>  \n </Name><x:Name>\tlater\n</x:Name></r>") << Leaves{{"Name", "later"}};
    // Only text after the last child counts for the parent, so "lost", read before c, is dropped.
    QTest::newRow("text after the last child belongs to the parent")
        << QByteArray("<r><p>lost<c>1</c>kept</p></r>") << Leaves{{"c", "1"}, {"p", "kept"}};
    QTest::newRow("entities gathered whole") << QByteArray("<r><v> Tom &amp; Jerry &lt;3&gt; &#228; </v></r>")
                                             << Leaves{{"v", "Tom & Jerry <3> ä"}};
    QTest::newRow("attributes, comments, CDATA ignored")
        << QByteArray("<r a=\"1\"><v k=\"x\">t<!-- no --><![CDATA[cdata]]>u<?pi x?></v></r>")
        << Leaves{{"v", "tu"}};
    QTest::newRow("not XML") << QByteArray("this is no XML") << Leaves{};
    QTest::newRow("HTML error page") << QByteArray("<html><body><p>Oops & more</p></body></html>")
                                     << Leaves{};
    QTest::newRow("empty") << QByteArray() << Leaves{};
    // c has no end tag, so its text is not kept.
    QTest::newRow("truncated keeps what was read")
        << QByteArray("<r><a>1</a><b>2</b><c>3") << Leaves{{"a", "1"}, {"b", "2"}};
    // The wrong end tag </c> ends the reading, so b is lost with everything after it and only a
    // remains.
    QTest::newRow("error keeps what was read before it")
        << QByteArray("<r><a>1</a><b>2</c><d>4</d></r>") << Leaves{{"a", "1"}};
    // Each entity is eight of the one before, so f alone is 16 × 8^5 = 524288 characters and v
    // would be about four million. The reader must stop without expanding this and keep ok.
    QTest::newRow("entity expansion bomb stops")
        << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                      "<r><ok>1</ok><v>&f;&f;&f;&f;&f;&f;&f;&f;</v></r>")
        << Leaves{{"ok", "1"}};
    // Trimming also removes spaces outside ASCII at both ends.
    QTest::newRow("unicode trimmed") << QByteArray("<r><v>\xc2\xa0 Grüße \xe2\x80\x83</v></r>")
                                     << Leaves{{"v", "Grüße"}};
    // A SOAP answer with a value in another encoding, or with a control character in the log.
    QTest::newRow("bytes that are not UTF-8 replaced")
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a>1</a><v>M\xfcller \xff\xfe</v><z>2</z></r>")
        << Leaves{{"a", "1"}, {"v", "M\uFFFDller \uFFFD\uFFFD"}, {"z", "2"}};
    // The NUL is added with + '\0' because a string literal would end there. The escape byte goes
    // but the text after it stays.
    QTest::newRow("NUL and escape dropped")
        << (QByteArray("<r><a>1</a><v>a") + '\0' + "b\x1b[0mc</v><z>2</z></r>")
        << Leaves{{"a", "1"}, {"v", "ab[0mc"}, {"z", "2"}};
    // Every refused reference is dropped whole, while &#65; is kept and read.
    QTest::newRow("references to characters XML refuses dropped")
        << QByteArray("<r><a>1</a><v>a&#0;b&#27;c&#x1B;d&#xFFFE;e&#1114112;f&#65;</v><z>2</z></r>")
        << Leaves{{"a", "1"}, {"v", "abcdefA"}, {"z", "2"}};
    QTest::newRow("noncharacters dropped") << QByteArray("<r><a>1</a><v>a\xef\xbf\xbe"
                                                         "b\xef\xbf\xbf"
                                                         "c</v><z>2</z></r>")
                                           << Leaves{{"a", "1"}, {"v", "abc"}, {"z", "2"}};
    // A declared encoding spoilt by an escape byte still reads as UTF-8, with the bad byte
    // replaced.
    QTest::newRow("escape inside the declared encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf\x1b-8\"?><r><a>1</a><v>M\xfcller</v></r>")
        << Leaves{{"a", "1"}, {"v", "M\uFFFDller"}};
    // A valid declared encoding is honoured, and the control byte is still dropped.
    QTest::newRow("declared ISO-8859-1 read as declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>M\xfcller\x1b</v></r>")
        << Leaves{{"v", "Müller"}};
}

void TestXMLReaders::leaves()
{
    QFETCH(QByteArray, xml);
    QFETCH(Leaves, expected);
    QCOMPARE(XMLLeaves::parse(xml), expected);
}

// A Record maps each field name to all its values, so a field that appears again in one record
// gathers a list.
void TestXMLReaders::records_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("record");
    QTest::addColumn<Records>("expected");
    // Fields are the text-bearing elements at any depth inside a record, so both numbers under
    // telephony belong to Anna, and Ben has no number key.
    QTest::newRow("contacts with nested numbers")
        << QByteArray("<phonebooks><phonebook><contact><person><realName>Anna</realName></person>"
                      "<telephony><number type=\"home\">030 1</number><number type=\"mobile\">0171 2</number>"
                      "</telephony></contact><contact><person><realName>Ben</realName></person></contact>"
                      "</phonebook></phonebooks>")
        << "contact"
        << Records{{{"realName", {"Anna"}}, {"number", {"030 1", "0171 2"}}}, {{"realName", {"Ben"}}}};
    QTest::newRow("fields outside records ignored")
        << QByteArray("<List><Name>outside</Name><Item><Name>in</Name></Item><Name>after</Name></List>")
        << "Item" << Records{{{"Name", {"in"}}}};
    // An empty or blank field adds no key, but an empty record is still listed as an empty Record.
    QTest::newRow("empty and blank fields add nothing")
        << QByteArray("<List><Item><A></A><B>  </B><C>c</C></Item><Item></Item></List>") << "Item"
        << Records{{{"C", {"c"}}}, {}};
    // Unlike leaves, records keep the prefixed name, so x:A and A are separate fields.
    QTest::newRow("full names kept") << QByteArray("<L><Item><x:A>1</x:A><A>2</A></Item></L>") << "Item"
                                     << Records{{{"x:A", {"1"}}, {"A", {"2"}}}};
    // The record name is matched against the full name, so n:Item is not an Item.
    QTest::newRow("prefixed record element is another name")
        << QByteArray("<L><n:Item><A>1</A></n:Item></L>") << "Item" << Records{};
    // A new record start throws away the outer record's fields; B comes after the inner record
    // closes and belongs to none.
    QTest::newRow("nested record discards the outer one")
        << QByteArray("<L><Item><A>outer</A><Item><A>inner</A></Item><B>late</B></Item></L>") << "Item"
        << Records{{{"A", {"inner"}}}};
    // replace removes the last </Item>, so the second record never closes and is not listed.
    QTest::newRow("unclosed record dropped")
        << QByteArray("<L><Item><A>1</A></Item><Item><A>2</A></Item></L>").replace("</Item></L>", "</L>")
        << "Item" << Records{{{"A", {"1"}}}};
    QTest::newRow("truncated keeps finished records")
        << QByteArray("<L><Call><Id>1</Id></Call><Call><Id>2</Id></Ca") << "Call" << Records{{{"Id", {"1"}}}};
    QTest::newRow("entities gathered whole")
        << QByteArray("<L><Item><N> A &amp; B </N></Item></L>") << "Item" << Records{{{"N", {"A & B"}}}};
    // Input that is not XML gives no records.
    QTest::newRow("not XML") << QByteArray("{\"json\": true}") << "Item" << Records{};
}

void TestXMLReaders::records()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, record);
    QFETCH(Records, expected);
    QCOMPARE(XMLRecords::parse(xml, record), expected);
}

// A list longer than asked for keeps the first records: a router's answer cannot make it grow.
void TestXMLReaders::recordsUpToALimit()
{
    // The limit of 2 keeps the first two of three calls; a limit of 5 is not reached; a limit of 0
    // gives none.
    const QByteArray calls = "<L><Call><Id>1</Id></Call><Call><Id>2</Id></Call><Call><Id>3</Id></Call></L>";
    QCOMPARE(XMLRecords::parse(calls, QStringLiteral("Call"), 2),
             (Records{{{"Id", {"1"}}}, {{"Id", {"2"}}}}));
    QCOMPARE(XMLRecords::parse(calls, QStringLiteral("Call"), 5).size(), 3);
    QCOMPARE(XMLRecords::parse(calls, QStringLiteral("Call"), 0), Records{});
}

// The same call list of 25 calls, spoilt in one place: every call is still read, the spoilt one
// with its bad bytes replaced (in text) or left out (in a tag, whose start and end must match).
void TestXMLReaders::spoiltRecordCostsOnlyItself_data()
{
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("spoilt");
    QTest::addColumn<XMLRecords::Record>("read");
    // Most rows share this declaration; the "no declaration" row passes an empty prolog instead.
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // A record with two bytes that are not UTF-8 in its name, put first, in the middle and last to
    // show no place matters.
    const QByteArray ff = "<Call><Id>X</Id><Name>A\xff\xfenna</Name></Call>";
    const XMLRecords::Record anna{{"Id", {"X"}}, {"Name", {"A\uFFFD\uFFFDnna"}}};
    QTest::newRow("name of the first call") << utf8 << 0 << ff << anna;
    QTest::newRow("name of a call in the middle") << utf8 << 12 << ff << anna;
    QTest::newRow("name of the last call") << utf8 << 24 << ff << anna;
    QTest::newRow("no declaration") << QByteArray() << 12 << ff << anna;
    QTest::newRow("sequence cut short before a tag")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>Anna\xe2\x82</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna\uFFFD"}}};
    QTest::newRow("surrogate and overlong form")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>\xed\xa0\x80|\xc0\xaf</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD"}}};
    // The bad byte is left out of both the start and end tag, so they still match and the field
    // reads as Name.
    QTest::newRow("inside a field's tag name")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Na\xffme>Anna</Na\xffme></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    // The same in the record's own tag, so it is still matched as Call.
    QTest::newRow("inside the record's tag name")
        << utf8 << 12 << QByteArray("<Ca\xffll><Id>X</Id><Name>Anna</Name></Ca\xffll>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    QTest::newRow("escape in a name")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>An\x1bna</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    QTest::newRow("character reference to NUL")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>An&#0;na</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    // What goes must not leave behind a reference the reader refuses, nor split one it takes.
    QTest::newRow("escape inside a reference")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>A&#x1\x1b;</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"A"}}};
    // Dropping the control byte leaves &#1; which is refused in turn, so it goes too.
    QTest::newRow("control inside a decimal reference")
        << utf8 << 12
        << QByteArray("<Call><Id>X</Id><Name>An&#\x01"
                      "1;na</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    QTest::newRow("byte not UTF-8 inside a reference")
        << utf8 << 12
        << QByteArray("<Call><Id>X</Id><Name>An&#x1\xff"
                      "B;na</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    QTest::newRow("byte not UTF-8 inside a reference in a tag")
        << utf8 << 12
        << QByteArray("<Call><Id>X</Id><Name v=\"&#x\xff"
                      "1B;\">Anna</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    // Dropping &#1; joins & and #x1; into a new refused reference, which must go as well.
    QTest::newRow("reference made by dropping another")
        << utf8 << 12 << QByteArray("<Call><Id>X</Id><Name>An&&#1;#x1;na</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna"}}};
    // Here the dropped bytes sit inside references the reader accepts, which must be joined up
    // again and read rather than dropped.
    QTest::newRow("admitted reference split by a bad byte")
        << utf8 << 12
        << QByteArray("<Call><Id>X</Id><Name>&#x4\xc0"
                      "1;nna M&#25\x1b"
                      "2;ller</Name></Call>")
        << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Anna Müller"}}};
    // A Latin-1 byte is read as the declaration says, not replaced.
    QTest::newRow("declared ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
                                         << 12 << QByteArray("<Call><Id>X</Id><Name>J\xfcrgen</Name></Call>")
                                         << XMLRecords::Record{{"Id", {"X"}}, {"Name", {"Jürgen"}}};
}

void TestXMLReaders::spoiltRecordCostsOnlyItself()
{
    QFETCH(QByteArray, prolog);
    QFETCH(int, at);
    QFETCH(QByteArray, spoilt);
    QFETCH(XMLRecords::Record, read);
    // 25 calls are built, the spoilt one at index at, with the expected record list filled in
    // alongside, so any other call that goes missing or changes fails the comparison.
    QByteArray xml = prolog + "<root>\n";
    Records expected;
    for (int i = 0; i < 25; ++i) {
        const QByteArray id = QByteArray::number(i);
        xml += i == at ? spoilt : "<Call><Id>" + id + "</Id><Name>Anrufer " + id + "</Name></Call>\n";
        expected.append(i == at ? read
                                : XMLRecords::Record{{"Id", {QString::fromLatin1(id)}},
                                                     {"Name", {"Anrufer " + QString::fromLatin1(id)}}});
    }
    xml += "</root>\n";
    QCOMPARE(XMLRecords::parse(xml, QStringLiteral("Call")), expected);
}

// Whatever was spoilt and wherever, the repaired list reads whole, and a second repair finds
// nothing left to do.
void TestXMLReaders::repairLeavesNothingToRepair()
{
    SpoiltLists lists;
    for (int round = 0; round < 2000; ++round) {
        // Each round checks that the repair yields XML the reader takes, that repairing again
        // changes nothing, and that XMLRecords::parse, given the spoilt list, not the repaired
        // one, still finds every call. A failure prints the input percent-encoded so its bytes can
        // be read.
        const auto [xml, calls] = lists.next();
        const QByteArray repaired = XMLRepair::repaired(xml);
        QVERIFY2(readsWithoutError(repaired), xml.toPercentEncoding().constData());
        QCOMPARE(XMLRepair::repaired(repaired), repaired);
        QCOMPARE(XMLRecords::parse(xml, QStringLiteral("Call")).size(), calls);

        // Noise is not XML, so only the second half of the rule is checked for it: a second repair
        // leaves the first one's output as it was.
        const QByteArray noise = lists.noise();
        const QByteArray once = XMLRepair::repaired(noise);
        QVERIFY2(XMLRepair::repaired(once) == once, noise.toPercentEncoding().constData());
    }
}

// Quitting stops the reading of a long list: a stop already asked for reads nothing further.
void TestXMLReaders::recordsUntilStopped()
{
    const QByteArray calls = "<L><Call><Id>1</Id></Call><Call><Id>2</Id></Call></L>";
    std::stop_source stop;
    // With a limit of -1 and a stop not yet asked for, both calls are read.
    QCOMPARE(XMLRecords::parse(calls, QStringLiteral("Call"), -1, stop.get_token()).size(), 2);
    stop.request_stop();
    QCOMPARE(XMLRecords::parse(calls, QStringLiteral("Call"), -1, stop.get_token()), Records{});
}

void TestXMLReaders::first()
{
    // first returns the first of a field's values and nullopt when the field is missing.
    const XMLRecords::Record record{{"number", {"1", "2"}}};
    QCOMPARE(XMLRecords::first(record, QStringLiteral("number")),
             std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(XMLRecords::first(record, QStringLiteral("name")), std::nullopt);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestXMLReaders)
#include "TestXMLReaders.moc"
