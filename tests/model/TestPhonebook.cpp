/*
 * Tests the model's phone-book, call-list, phone-port, dial and hang-up paths against the fake
 * telephony service of a TelephonyRig. initTestCase writes one vCard into a temporary folder,
 * waits until the address-book reader has read it, and only then starts the rig; init turns the
 * address book back on, clears the dial phone and drops injected failures, so every test starts
 * from the same switches. Tests set the fake's books, calls or phones, wait on the model's
 * coroutine with QCoro::waitFor, then check lookups, entries or the SOAP actions the fake
 * recorded. Dial and hangup run asynchronously and are checked with QTRY macros, which retry until
 * the expected state appears or time runs out.
 */
#include "model/MacContacts.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = CallEntry::Kind;

namespace {
// An empty optional, compared against lookups and call fields that must carry no text.
const std::optional<QString> noText;

} // namespace

class TestPhonebook : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    // Holds the vCard that serves as the address book for every test.
    QTemporaryDir m_contacts;
    // model() and telephony() dereference this rig's members.
    TelephonyRig m_rig;
    FritzModel& model() { return *m_rig.model; }
    FakeTelephony& telephony() { return *m_rig.telephony; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_contacts.isValid());
        QFile card(m_contacts.filePath(u"erika.vcf"_s));
        QVERIFY(card.open(QIODevice::WriteOnly));
        // One contact whose mobile number is written with +49, so later lookups of 0170 5550001
        // show both forms match; the photo lets enrich show that images are not copied.
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Erika Adressbuch\r\nTEL;TYPE=CELL:+49 170 5550001\r\n"
                   "PHOTO;ENCODING=b;TYPE=JPEG:AQID\r\nEND:VCARD\r\n");
        card.close();
        // The folder is set before the read, and waiting for the read means every test's lookups
        // already see this contact.
        MacContacts::setFolderForTesting(m_contacts.path());
        MacContacts::whenRead().waitForFinished();
        QVERIFY(m_rig.start());
    }

    void init()
    {
        // Tests switch the address book off, pick a dial phone or inject failures; resetting them
        // here keeps one test's settings out of the next.
        model().setUseMacContacts(true);
        model().setDialPhone(QString());
        telephony().clearFailures();
    }

    void phonebookNamesCallers()
    {
        // Two books of contacts, each an optional name with its numbers; the second book holds a
        // contact without a name and gives 089 123, in 0049 form, a new name.
        telephony().setBooks(
            {{{{u"Max Mustermann"_s, {u"+49 30 1234567"_s, u"0170 5550002"_s}}, {u"Alt"_s, {u"089 123"_s}}}},
             {{{std::nullopt, {u"040 999"_s}}, {u"Neu"_s, {u"0049 89 123"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());
        // Lookups accept national, 0049 and unspaced forms of the same stored number.
        QCOMPARE(model().lookup(u"030 1234567"_s), std::optional(u"Max Mustermann"_s));
        QCOMPARE(model().lookup(u"0049 30 1234567"_s), std::optional(u"Max Mustermann"_s));
        QCOMPARE(model().lookup(u"01705550002"_s), std::optional(u"Max Mustermann"_s));
        QCOMPARE(model().lookup(u"+49 89 123"_s), std::optional(u"Neu"_s)); // the later book wins
        QCOMPARE(model().lookup(u"040999"_s), noText);                      // a contact without a name
        // An empty number finds nothing.
        QCOMPARE(model().lookup(QString()), noText);
    }

    void phonebookIdList_data()
    {
        QTest::addColumn<std::optional<QString>>("list");
        QTest::addColumn<QStringList>("read");
        // Blanks and tabs around each id are trimmed, and the empty piece between two commas is
        // skipped.
        QTest::newRow("blanks and an empty piece")
            << std::optional(u" 0 ,\t1 ,, 2 "_s) << QStringList{u"0"_s, u"1"_s, u"2"_s};
        // Without a list only book 0 is read.
        QTest::newRow("no list named") << std::optional<QString>() << QStringList{u"0"_s};
    }

    void phonebookIdList()
    {
        QFETCH(std::optional<QString>, list);
        QFETCH(QStringList, read);
        telephony().setBooks({{}, {}, {}}, list);
        // Cleared so only the requests of this load are inspected.
        m_rig.router.clearRequests();
        QCoro::waitFor(model().loadPhonebook());
        QStringList asked;
        for (const FakeRouter::Request& request : m_rig.router.requests()) {
            // The suffix test leaves out GetPhonebookList, whose action name ends differently.
            if (request.header("soapaction").endsWith("#GetPhonebook") &&
                request.body.contains("NewPhonebookID>"))
                asked.append(
                    QString::fromUtf8(request.body).section(u"<NewPhonebookID>"_s, 1).section(u'<', 0, 0));
        }
        QCOMPARE(asked, read);
    }

    void failingBooks()
    {
        telephony().setBooks({{{{u"Erster"_s, {u"030 1"_s}}}}, {{{u"Zweiter"_s, {u"030 2"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());
        QCOMPARE(model().lookup(u"0302"_s), std::optional(u"Zweiter"_s));

        // One book failing: the other still replaces the phone book.
        telephony().setBooks({{{{u"Erster"_s, {u"030 1"_s}}}}, {{{u"Zweiter"_s, {u"030 2"_s}}}, true}});
        QCoro::waitFor(model().loadPhonebook());
        QCOMPARE(model().lookup(u"0301"_s), std::optional(u"Erster"_s));
        // The failed book's old entries are dropped, not carried over from the load before.
        QCOMPARE(model().lookup(u"0302"_s), noText);

        // The list failing: nothing changes.
        telephony().failAction(u"GetPhonebookList"_s);
        QCoro::waitFor(model().loadPhonebook());
        // Lookups still answer from the books of the last successful load.
        QCOMPARE(model().lookup(u"0301"_s), std::optional(u"Erster"_s));

        // Every book failing: the phone book is emptied.
        telephony().clearFailures();
        telephony().failAction(u"GetPhonebook"_s);
        QCoro::waitFor(model().loadPhonebook());
        QCOMPARE(model().lookup(u"0301"_s), noText);
    }

    void addressBookFallback()
    {
        telephony().setBooks({{{{u"Router"_s, {u"030 1"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());
        QCOMPARE(model().lookup(u"0170 5550001"_s), std::optional(u"Erika Adressbuch"_s));
        // Switching the address book off takes effect at once, without reloading.
        model().setUseMacContacts(false);
        QCOMPARE(model().lookup(u"0170 5550001"_s), noText);
        // The router's book is untouched by the switch.
        QCOMPARE(model().lookup(u"0301"_s), std::optional(u"Router"_s));
    }

    void enrich()
    {
        telephony().setBooks({{{{u"Router"_s, {u"0170 5550001"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());

        LiveCall call;
        call.number = u"+49 170 5550001"_s;
        call.name = u"Vorher"_s;
        // The +49 form still finds the router's 0170 entry, and that name replaces the one set
        // before.
        model().enrich(call);
        QCOMPARE(call.name, std::optional(u"Router"_s)); // the router's book comes first
        // The location comes from the number's label, the same mobile label as in the number-info
        // tests.
        QCOMPARE(call.location, std::optional(u"Mobilfunk"_s));

        // An empty book list leaves the address book as the only source of names.
        telephony().setBooks({});
        QCoro::waitFor(model().loadPhonebook());
        LiveCall fromAddressBook;
        fromAddressBook.number = u"0170 5550001"_s;
        model().enrich(fromAddressBook);
        QCOMPARE(fromAddressBook.name, std::optional(u"Erika Adressbuch"_s));
        QCOMPARE(fromAddressBook.image, std::nullopt); // the photo is no part of the lookup

        LiveCall stranger;
        stranger.number = u"089 4711"_s;
        stranger.name = u"Vorher"_s;
        model().enrich(stranger);
        // A name already on the call is cleared when no source knows the number.
        QCOMPARE(stranger.name, noText);
        QCOMPARE(stranger.location, std::optional(u"München"_s));

        model().setUseMacContacts(false);
        LiveCall withoutContacts;
        withoutContacts.number = u"0170 5550001"_s;
        withoutContacts.image = QByteArray("alt");
        model().enrich(withoutContacts);
        // With the address book off, the image already on the call is left alone.
        QCOMPARE(withoutContacts.image, std::optional(QByteArray("alt")));

        LiveCall anonymous;
        anonymous.name = u"Bleibt"_s;
        anonymous.location = u"Bleibt"_s;
        // A call without a number keeps the name and location it had.
        model().enrich(anonymous);
        QCOMPARE(anonymous.name, std::optional(u"Bleibt"_s));
        QCOMPARE(anonymous.location, std::optional(u"Bleibt"_s));
    }

    void callList_data()
    {
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("number");
        // Every row gives caller 030 111 and called 089 222; outgoing kinds show the called
        // number, all others the caller. Types 1 and 9 are incoming, 3 and 11 outgoing, and a type
        // not named here, such as 4, or a missing one falls to Other.
        QTest::newRow("1") << std::optional(u"1"_s) << Kind::Incoming << u"030 111"_s;
        QTest::newRow("9") << std::optional(u"9"_s) << Kind::Incoming << u"030 111"_s;
        QTest::newRow("2") << std::optional(u"2"_s) << Kind::Missed << u"030 111"_s;
        QTest::newRow("3") << std::optional(u"3"_s) << Kind::Outgoing << u"089 222"_s;
        QTest::newRow("11") << std::optional(u"11"_s) << Kind::Outgoing << u"089 222"_s;
        QTest::newRow("10") << std::optional(u"10"_s) << Kind::Rejected << u"030 111"_s;
        QTest::newRow("4") << std::optional(u"4"_s) << Kind::Other << u"030 111"_s;
        QTest::newRow("missing") << std::optional<QString>() << Kind::Other << u"030 111"_s;
    }

    void callList()
    {
        QFETCH(std::optional<QString>, type);
        QFETCH(Kind, kind);
        QFETCH(QString, number);
        telephony().setCalls(
            {{type, u"030 111"_s, u"089 222"_s, std::nullopt, u"16.12.26 10:15"_s, u"0:03"_s}});
        // The returned result is checked for success before the list is read.
        QVERIFY(QCoro::waitFor(model().loadCallList()));
        QCOMPARE(model().recentCalls().size(), 1);
        const CallEntry& entry = model().recentCalls().first();
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.number, number);
        QCOMPARE(entry.date, u"16.12.26 10:15"_s);
        QCOMPARE(entry.duration, u"0:03"_s);
    }

    void callListNamesAndLimit()
    {
        telephony().setBooks({{{{u"Buch"_s, {u"030 111"_s, u"030 222"_s}}}}});
        QCoro::waitFor(model().loadPhonebook());
        // Names come first from the call list itself, then the router's book, then the address
        // book; the last call is known to none and gets an empty name.
        telephony().setCalls({{u"1"_s, u"030 111"_s, {}, u"Router-Name"_s},
                              {u"1"_s, u"030 222"_s, {}, std::nullopt},
                              {u"1"_s, u"0170 5550001"_s, {}, std::nullopt},
                              {u"1"_s, u"040 333"_s, {}, std::nullopt}});
        m_rig.router.clearRequests();
        QVERIFY(QCoro::waitFor(model().loadCallList()));
        QStringList names;
        for (const CallEntry& entry : model().recentCalls())
            names.append(entry.name);
        QCOMPARE(names, (QStringList{u"Router-Name"_s, u"Buch"_s, u"Erika Adressbuch"_s, QString()}));
        // Entries get distinct ids even when all fields but the number match.
        QCOMPARE(model().recentCalls()[0].id == model().recentCalls()[1].id, false);

        bool limited = false;
        for (const FakeRouter::Request& request : m_rig.router.requests())
            limited |= request.path == FakeTelephony::callListPath && request.query == u"sid=1&max=20"_s;
        QVERIFY(limited);
    }

    // A router that sends more calls than asked for does not make the list grow.
    void callListKeepsTheNumberAskedFor()
    {
        QList<FakeTelephony::Call> calls;
        for (int i = 0; i < 25; ++i)
            calls.append({u"1"_s, u"030 "_s + QString::number(100 + i)});
        telephony().setCalls(calls);
        QVERIFY(QCoro::waitFor(model().loadCallList()));
        // Of 25 calls the first 20 in the router's order are kept, 030 100 to 030 119.
        QCOMPARE(model().recentCalls().size(), 20);
        QCOMPARE(model().recentCalls().first().number, u"030 100"_s);
        QCOMPARE(model().recentCalls().last().number, u"030 119"_s);
    }

    // Names typed on phones in other encodings: every call is listed, the spoilt name with its bad
    // bytes replaced.
    void callListWithBytesThatAreNotUtf8_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("first call") << 0;
        QTest::newRow("a call in the middle") << 9;
        QTest::newRow("last call shown") << 19;
        QTest::newRow("a call beyond those shown") << 24;
    }
    void callListWithBytesThatAreNotUtf8()
    {
        QFETCH(int, at);
        QList<FakeTelephony::Call> calls;
        for (int i = 0; i < 25; ++i)
            calls.append(
                {u"1"_s, u"030 "_s + QString::number(100 + i), {}, u"Anrufer "_s + QString::number(100 + i)});
        telephony().setCalls(calls);
        // Replaces the chosen caller's name in the raw response with two bytes that are not valid
        // UTF-8.
        m_rig.router.setRewrites(FakeTelephony::callListPath,
                                 {{"Anrufer " + QByteArray::number(100 + at), "Anrufer \xff\xfe"}});
        const bool loaded = QCoro::waitFor(model().loadCallList()).has_value();
        // The rewrites are removed before the check, so a failing check cannot leave them in place
        // for later tests.
        m_rig.router.setRewrites(FakeTelephony::callListPath, {});
        QVERIFY(loaded);
        QStringList names;
        for (const CallEntry& entry : model().recentCalls())
            names.append(entry.name);
        QStringList expected;
        // Each bad byte becomes one U+FFFD; with at set to 24 the spoilt call lies beyond the 20
        // shown, so every expected name is intact.
        for (int i = 0; i < 20; ++i)
            expected.append(i == at ? u"Anrufer \uFFFD\uFFFD"_s : u"Anrufer "_s + QString::number(100 + i));
        QCOMPARE(names, expected);
    }

    void callListFailure()
    {
        telephony().setCalls({{u"2"_s, u"030 111"_s}});
        QVERIFY(QCoro::waitFor(model().loadCallList()));
        // The fake answers GetCallList with fault code 606, which the model is expected to report
        // as TR064Error::authFailed().
        telephony().failAction(u"GetCallList"_s, u"606"_s);
        const TR064Result<void> failed = QCoro::waitFor(model().loadCallList());
        QVERIFY(!failed);
        QCOMPARE(failed.error(), TR064Error::authFailed());
        // A failed load keeps the list from the load before.
        QCOMPARE(model().recentCalls().size(), 1);

        telephony().clearFailures();
        // This time the list's own download is cut off by a connection reset.
        m_rig.router.setFault(FakeTelephony::callListPath, FakeRouter::Fault::Reset);
        QVERIFY(!QCoro::waitFor(model().loadCallList()));
        // The fault is lifted before the check, so later tests get a working path.
        m_rig.router.setFault(FakeTelephony::callListPath, FakeRouter::Fault::None);
        QCOMPARE(model().recentCalls().size(), 1);
    }

    void phones_data()
    {
        QTest::addColumn<int>("ports");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("asked");
        // Ports are asked for one by one until one fails: none named still costs one request,
        // three cost four, and the walk stops after twelve even when more exist.
        QTest::newRow("none") << 0 << 0 << 1;
        QTest::newRow("three, the fourth failing") << 3 << 3 << 4;
        QTest::newRow("all twelve") << 12 << 12 << 12;
        QTest::newRow("more than twelve") << 14 << 12 << 12;
    }

    void phones()
    {
        QFETCH(int, ports);
        QFETCH(int, listed);
        QFETCH(int, asked);
        QStringList names;
        for (int i = 1; i <= ports; ++i)
            names.append(u"Telefon "_s + QString::number(i));
        telephony().setPhones(names);
        // The fake counts answers across all tests, so only the difference is compared.
        const int before = telephony().answered(u"X_AVM-DE_GetPhonePort"_s);
        QCoro::waitFor(model().loadPhones());
        QCOMPARE(model().phones(), names.mid(0, listed));
        QCOMPARE(telephony().answered(u"X_AVM-DE_GetPhonePort"_s) - before, asked);
    }

    void unnamedPortEndsTheWalk()
    {
        // An empty name ends the walk, so the port after it is never listed.
        telephony().setPhones({u"Küche"_s, QString(), u"Büro"_s});
        QCoro::waitFor(model().loadPhones());
        QCOMPARE(model().phones(), QStringList{u"Küche"_s});
    }

    void dial_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("sent"); // action: argument
        QTest::newRow("separators dropped")
            << u"(030) 123-45 67"_s << QString() << QStringList{u"X_AVM-DE_DialNumber: 0301234567"_s};
        // Stars, hashes and plus signs stay in the dialled number; only spaces and other
        // separators go.
        QTest::newRow("codes kept") << u"*21#+49 30 1"_s << QString()
                                    << QStringList{u"X_AVM-DE_DialNumber: *21#+49301"_s};
        // With a dial phone set, that phone is configured before the number is sent.
        QTest::newRow("dial phone first")
            << u"030 1"_s << u"Wohnzimmer"_s
            << QStringList{u"X_AVM-DE_DialSetConfig: Wohnzimmer"_s, u"X_AVM-DE_DialNumber: 0301"_s};
        // Text with no dialable character sends nothing, not even the phone config.
        QTest::newRow("nothing to dial") << u"Anna Meier"_s << u"Wohnzimmer"_s << QStringList();
    }

    void dial()
    {
        QFETCH(QString, typed);
        QFETCH(QString, phone);
        QFETCH(QStringList, sent);
        model().setDialPhone(phone);
        const qsizetype before = telephony().actions().size();
        model().dial(typed);
        if (sent.isEmpty()) {
            // Nothing is expected, so the test waits a fixed time to give any wrongly sent action
            // the chance to show up.
            QTest::qWait(300);
            QCOMPARE(telephony().actions().size(), before);
            QCOMPARE(model().busy(), noText);
            return;
        }
        // dial returns before its actions run, so the count is retried until it matches.
        QTRY_COMPARE(telephony().actions().size(), before + sent.size());
        QStringList got;
        for (const FakeTelephony::Action& action : telephony().actions().mid(before))
            got.append(action.name + u": "_s + action.arguments.values().join(u','));
        QCOMPARE(got, sent);
        // The message names the number as it was sent, after separators were removed.
        QTRY_COMPARE(model().lastMessage(), std::optional(u"Telefon klingelt – abheben, dann wird "_s +
                                                          sent.last().section(u": "_s, 1) + u" gewählt"_s));
        QTRY_COMPARE(model().busy(), noText);
    }

    void dialFailures()
    {
        model().setDialPhone(u"Wohnzimmer"_s);
        // A failing phone config stops the dial before the number goes out.
        telephony().failAction(u"X_AVM-DE_DialSetConfig"_s, u"714"_s);
        const qsizetype before = telephony().actions().size();
        model().dial(u"0301"_s);
        QTRY_COMPARE(model().lastMessage(), std::optional(u"Wählen: FRITZ!Box-Fehler 714"_s));
        QCOMPARE(telephony().actions().size(), before); // the number was not sent

        telephony().failAction(u"X_AVM-DE_DialHangup"_s, u"501"_s);
        model().hangup();
        QTRY_COMPARE(model().lastMessage(), std::optional(u"Auflegen: FRITZ!Box-Fehler 501"_s));
    }

    void hangup()
    {
        const qsizetype before = telephony().actions().size();
        model().hangup();
        QTRY_COMPARE(telephony().actions().size(), before + 1);
        QCOMPARE(telephony().actions().last().name, u"X_AVM-DE_DialHangup"_s);
        // busy clears once the hangup has been answered.
        QTRY_COMPARE(model().busy(), noText);
    }

    void restartForgetsThePhonebook()
    {
        telephony().setBooks({{{{u"Vorher"_s, {u"030 111"_s}}}}});
        // The lookup right after restart shows the book was read in the new loop's first cycle.
        QVERIFY(m_rig.restart());
        QCOMPARE(model().lookup(u"030111"_s), std::optional(u"Vorher"_s));

        telephony().setBooks({{{{u"Nachher"_s, {u"030 222"_s}}}}});
        QCoro::waitFor(model().pollAuthenticated()); // loaded moments ago: kept
        QCOMPARE(model().lookup(u"030222"_s), noText);

        QVERIFY(m_rig.restart()); // the new loop's first cycle reads it again
        // The second restart replaces the book, so the old entry is gone.
        QCOMPARE(model().lookup(u"030111"_s), noText);
        QCOMPARE(model().lookup(u"030222"_s), std::optional(u"Nachher"_s));
    }
};

QTEST_GUILESS_MAIN(TestPhonebook)
#include "TestPhonebook.moc"
