/*
 * Tests the contacts lookup that reads vCard files from a folder tree and answers names and photos
 * by phone number. Each test gets a fresh folder, writes .vcf files into it and asks by number.
 * Reading runs in the background: pointAt and write wait on whenRead() so that the next lookup
 * sees the files as written. aSlowFileHoldsUpNoOtherCard and lookupsNeverWaitForTheFiles hold the
 * read back instead, to show that lookups answer at once from what has been read so far. The cases
 * cover number forms, name and photo extraction, order among duplicate numbers, broken or unusual
 * files, changes on disk, and folder permissions.
 */
#include "model/MacContacts.h"
#include "model/VCard.h"
#include "support/BusyThreadPool.h"
#include "support/CannotRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Fixed bytes used as photo content; photos_data embeds their base64 form and expects exactly
// these bytes back.
const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

// Wraps property lines in a version 3.0 card; every line passed in must already end in CRLF,
// because nothing is added between them.
QByteArray card(const QByteArray& lines)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

} // namespace

class TestMacContacts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Folder that write puts files under; init gives each test and each data row its own, and
    // defaultFolderFollowsXdgDataHome moves it to the default location.
    QString m_book;
    QString m_folder; // what the address book is pointed at; empty for the default

    // Remembers the folder so write can point at the same one again, then blocks until the read it
    // triggers is done, so lookups afterwards see the finished result.
    void pointAt(const QString& folder)
    {
        m_folder = folder;
        MacContacts::setFolderForTesting(folder);
        MacContacts::whenRead().waitForFinished();
    }

    // Creates any missing parent folders first, so nested names such as deep/er/anna.vcf work, and
    // truncates an existing file.
    void write(const QString& name, const QByteArray& content)
    {
        const QString path = m_book + u'/' + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // A rewrite within the same moment must still count as a change.
        static int tick = 0;
        // setFileTime needs an open file. ++tick pushes each stamp one more second ahead of now
        // (+1 s, then +2 s, and so on), so two writes within the same second still get different
        // times.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++tick),
                                 QFileDevice::FileModificationTime));
        // Lookups look at the files only every few seconds; this one must see the change.
        pointAt(m_folder);
    }

    // Collapses "no contact" into nullopt, so a comparison against a name also checks that the
    // number was found at all.
    static std::optional<QString> nameFor(const QString& number)
    {
        const auto contact = MacContacts::lookup(number);
        return contact ? std::optional(contact->name) : std::nullopt;
    }

private slots:
    void init()
    {
        // A new uniquely named folder per call; files from an earlier test or row never show up in
        // a later one.
        m_book = m_dir.filePath(QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(QDir().mkpath(m_book));
        pointAt(m_book);
    }

    void defaultFolderFollowsXdgDataHome()
    {
        QTemporaryDir data;
        // The rest of the test relies on the default folder being the contacts folder under this
        // directory, searched recursively.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        pointAt(QString());
        // Nothing is found yet, because the contacts folder does not exist until the first write
        // creates it.
        QVERIFY(!MacContacts::lookup(u"030 1234567"_qs));
        // Only the write target moves; m_folder stays empty, so each write re-points at the
        // default folder rather than at this path.
        m_book = data.filePath(u"contacts"_qs);
        write(u"deep/er/anna.vcf"_qs, card("FN:Anna\r\nTEL:030 1234567\r\n"));
        QCOMPARE(nameFor(u"030 1234567"_qs), u"Anna"_qs);
        // Only .vcf files are read: a valid card in a .txt file is never found.
        write(u"ignored.txt"_qs, card("FN:Bert\r\nTEL:040 1\r\n"));
        QVERIFY(!MacContacts::lookup(u"040 1"_qs));
    }

    void noAccessWithoutReadableFolder()
    {
        write(u"a.vcf"_qs, card("FN:Anna\r\nTEL:030 1234567\r\n"));
        // A folder that does not exist gives no lookups at all, and pointing back at the book
        // restores them.
        pointAt(m_dir.filePath(u"missing"_qs));
        QVERIFY(!MacContacts::lookup(u"030 1234567"_qs));
        pointAt(m_book);
        QVERIFY(MacContacts::lookup(u"030 1234567"_qs));
        // The root user passes the permission check, so this test function is run again in a child
        // process whose user and group are mapped to 65534, and the child's own QtTest output must
        // report it as passed.
        if (geteuid() == 0) {
            // Root reads every folder: the whole check runs again as another user, in a user
            // namespace where this process's files are that user's own.
            const QString self = QTest::currentTestFunction();
            QProcess run;
            run.start(u"unshare"_qs, {u"--map-user=65534"_qs, u"--map-group=65534"_qs,
                                      QCoreApplication::applicationFilePath(), self});
            // Waits up to 60 seconds for the child run.
            QVERIFY(run.waitForFinished(60'000));
            const QString output =
                QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
            // Only a failure whose output starts with unshare's own prefix counts as a missing
            // system feature; any other failure fails the test, with the child's output as the
            // message.
            if (run.exitCode() != 0 && output.startsWith(u"unshare:"_qs))
                CANNOT_RUN(
                    "this system allows no user namespace (unshare --map-user) to check as another user");
            QVERIFY2(run.exitCode() == 0 &&
                         output.contains(u"PASS   : TestMacContacts::"_qs + self + u"()"_qs),
                     qPrintable(output));
            return;
        }
        // Removing every permission makes the folder unreadable to its non-root owner; they are
        // restored afterwards so the temporary folder can be deleted.
        QFile::setPermissions(m_book, QFileDevice::Permissions());
        QVERIFY(!MacContacts::lookup(u"030 1234567"_qs));
        QFile::setPermissions(m_book,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Numbers are compared by their digits after normalising. Example: "+49 (151) 123-456" gives
    // +49151123456, and "0151123456" drops its 0 and gains +49, which gives the same. The rows
    // expect a single leading 0 to mean +49 only, so 044123 does not match a +41 number; an
    // extension is ignored; a group prefix such as item1. is allowed; the whole number must match,
    // not a prefix; and digit-free or empty text never matches.
    void matchesWrittenForms_data()
    {
        QTest::addColumn<QByteArray>("tel");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("+49 vs national")
            << QByteArray("TEL;TYPE=cell:+49 (151) 123-456") << u"0151123456"_qs << true;
        QTest::newRow("0049 vs +49") << QByteArray("TEL:0049 30 98765") << u"+49 30 98765"_qs << true;
        QTest::newRow("tel URI with extension")
            << QByteArray("TEL;VALUE=uri;TYPE=\"voice,home\":tel:+49-30-555;ext=12") << u"030555"_qs << true;
        QTest::newRow("grouped") << QByteArray("item1.TEL:+41 44 123") << u"004144123"_qs << true;
        QTest::newRow("abroad is not national") << QByteArray("TEL:+41 44 123") << u"044123"_qs << false;
        QTest::newRow("prefix is no match") << QByteArray("TEL:030 12345") << u"030 1234"_qs << false;
        QTest::newRow("letters only") << QByteArray("TEL:n/a") << u"n.a."_qs << false;
        QTest::newRow("empty") << QByteArray("TEL:030 1") << QString() << false;
    }
    // Each row writes a single one-card file, so the found flag depends only on that row's TEL
    // line.
    void matchesWrittenForms()
    {
        QFETCH(QByteArray, tel);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        write(u"a.vcf"_qs, card("FN:Anna\r\n" + tel + "\r\n"));
        QCOMPARE(nameFor(asked).has_value(), found);
    }

    // The full name wins over the organisation; the organisation gives its first component with \;
    // unescaped; a full name of blank text falls back to the organisation. Folding removes each
    // CRLF together with the one space or tab after it, so "Hans-" + "Jürgen" + "Meier" join
    // without spaces. A card with only an empty N has no name, and the number then finds nothing.
    void names_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("full name") << QByteArray("N:Muster;Erika;;;\r\nFN:Erika Muster\r\nORG:ACME\r\n")
                                   << std::optional(u"Erika Muster"_qs);
        QTest::newRow("organisation")
            << QByteArray("ORG:ACME\\; Söhne;Vertrieb\r\n") << std::optional(u"ACME; Söhne"_qs);
        QTest::newRow("empty full name") << QByteArray("FN: \r\nORG:ACME\r\n") << std::optional(u"ACME"_qs);
        QTest::newRow("escapes") << QByteArray("FN:M\\,\\;\\\\ \\nX\r\n") << std::optional(u"M,;\\ \nX"_qs);
        QTest::newRow("folded") << QByteArray("FN:Hans-\r\n Jürgen\r\n\tMeier\r\n")
                                << std::optional(u"Hans-JürgenMeier"_qs);
        QTest::newRow("neither") << QByteArray("N:;;;;\r\n") << std::optional<QString>();
    }
    void names()
    {
        QFETCH(QByteArray, lines);
        QFETCH(std::optional<QString>, name);
        // The TEL line is appended so that every row's card can be found by 030 1.
        write(u"a.vcf"_qs, card(lines + "TEL:030 1\r\n"));
        QCOMPARE(nameFor(u"030 1"_qs), name);
    }

    // Photo forms: version 3.0 base64 split across a folded line after 10 characters, a base64
    // data URI, a percent-encoded data URI whose expected bytes are Ab, a linked URI that gives no
    // bytes, and no photo at all.
    void photos_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<std::optional<QByteArray>>("image");
        const QByteArray b64 = png.toBase64();
        QTest::newRow("3.0 base64, folded")
            << "PHOTO;ENCODING=b;TYPE=PNG:" + b64.left(10) + "\r\n " + b64.mid(10) + "\r\n"
            << std::optional(png);
        QTest::newRow("4.0 data URI") << "PHOTO:data:image/png;base64," + b64 + "\r\n" << std::optional(png);
        QTest::newRow("percent data URI")
            << QByteArray("PHOTO:data:text/plain,%41b\r\n") << std::optional(QByteArray("Ab"));
        QTest::newRow("linked photo")
            << QByteArray("PHOTO;VALUE=uri:https://example.org/a.png\r\n") << std::optional<QByteArray>();
        QTest::newRow("none") << QByteArray() << std::optional<QByteArray>();
    }
    void photos()
    {
        QFETCH(QByteArray, lines);
        QFETCH(std::optional<QByteArray>, image);
        // The card sits behind another one, so its bytes are found again at the right place.
        write(u"a.vcf"_qs, card("FN:Vorher\r\nTEL:1\r\nPHOTO;ENCODING=b:QUJD\r\n") +
                               card("FN:Anna\r\nTEL:030 1\r\n" + lines));
        // The lookup must find the card even where it carries no photo; the photo is then fetched
        // separately by the same number.
        const auto contact = MacContacts::lookup(u"030 1"_qs);
        QVERIFY(contact);
        QCOMPARE(MacContacts::photo(u"030 1"_qs), image);
    }

    void firstCardInPathOrderWins()
    {
        // b.vcf is written first but a/z.vcf sorts before it, so the order that counts is the path
        // order, not the write order.
        write(u"b.vcf"_qs, card("FN:Bert\r\nTEL:030 1\r\n"));
        write(u"a/z.vcf"_qs,
              card("FN:Anna\r\nTEL:030 1\r\n") + card("FN:Anton\r\nTEL:030 1\r\nTEL:030 2\r\n"));
        // Within a file the first card wins, while Anton is still found for 030 2, which only he
        // has.
        QCOMPARE(nameFor(u"030 1"_qs), u"Anna"_qs);
        QCOMPARE(nameFor(u"030 2"_qs), u"Anton"_qs);
    }

    void nameLessFirstMatchGivesNothing()
    {
        write(u"a.vcf"_qs, card("TEL:030 1\r\n"));
        write(u"b.vcf"_qs, card("FN:Bert\r\nTEL:030 1\r\n"));
        // The first match decides even without a name: the lookup gives nothing instead of falling
        // through to Bert in b.vcf.
        QCOMPARE(nameFor(u"030 1"_qs), std::nullopt);
    }

    // A card the reader cannot read costs only itself: the file's other cards are found.
    void brokenCardsAreSkipped_data()
    {
        // In every row the broken part is followed by a valid card; "never ends" shows that a new
        // BEGIN starts a fresh card, and 030 1 from the broken card must never be found.
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("never ends") << QByteArray("BEGIN:VCARD\nFN:X\nTEL:030 1\n");
        QTest::newRow("end without begin") << QByteArray("FN:X\nTEL:030 1\nEND:VCARD\n");
        QTest::newRow("no property") << QByteArray("BEGIN:VCARD\nFN:X\nTEL:030 1\njunk\nEND:VCARD\n");
        // The length is given explicitly because the literal starts with a NUL byte, which would
        // otherwise end the string there.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01\x02TEL:030 1\n", 14);
    }
    void brokenCardsAreSkipped()
    {
        QFETCH(QByteArray, broken);
        write(u"a.vcf"_qs, broken + card("FN:Bert\r\nTEL:040 2\r\n"));
        QCOMPARE(nameFor(u"040 2"_qs), u"Bert"_qs);
        QCOMPARE(nameFor(u"030 1"_qs), std::nullopt);
    }

    void readsWhatAddressBooksWrite()
    {
        // LF endings, lower-case keywords, blank lines, Latin-1 from an old export.
        write(u"a.vcf"_qs, "\nbegin:vcard\nversion:4.0\n\nfn:J\xfcrgen\ntel:+49 30 1\nend:vcard\n\n");
        // The number written as +49 30 1 is found by its national form 030 1, and the lone \xfc
        // byte, which is not valid UTF-8, is read as Latin-1 ü.
        QCOMPARE(nameFor(u"030 1"_qs), u"Jürgen"_qs);
        // Empty input parses to no cards.
        QVERIFY(VCard::parse(QByteArray(), VCard::Photos::Skip).isEmpty());
    }

    void followsChanges()
    {
        write(u"a.vcf"_qs, card("FN:Anna\r\nTEL:030 1\r\n"));
        QCOMPARE(nameFor(u"030 1"_qs), u"Anna"_qs);
        write(u"a.vcf"_qs, card("FN:Anne\r\nTEL:030 1\r\n"));
        QCOMPARE(nameFor(u"030 1"_qs), u"Anne"_qs);
        // A file in a new subfolder is picked up on the next read.
        write(u"sub/b.vcf"_qs, card("FN:Bert\r\nTEL:040 2\r\n"));
        QCOMPARE(nameFor(u"040 2"_qs), u"Bert"_qs);
        QVERIFY(QFile::remove(m_book + u"/a.vcf"_qs));
        // A deletion leaves no new file time behind, so the folder is re-pointed explicitly to
        // read it again.
        pointAt(m_book);
        QCOMPARE(nameFor(u"030 1"_qs), std::nullopt);
        QCOMPARE(nameFor(u"040 2"_qs), u"Bert"_qs);
    }

    // A file that takes long to read (here held back until the other card is found) holds up no
    // other card; a crafted one, a quoted-printable value continued over half a million lines, is read in the
    // end and its own card found as well.
    void aSlowFileHoldsUpNoOtherCard()
    {
        // Starts at zero, so the hook blocks the reading thread on a-huge.vcf until the test
        // releases it.
        QSemaphore slowFile;
        MacContacts::setBeforeReadingForTesting([&slowFile](const QString& path) {
            if (path.endsWith(u"a-huge.vcf"_qs))
                slowFile.acquire();
        });
        // Runs even when a check fails: it frees the blocked read, waits for it and removes the
        // hook so that later tests read without delay.
        const auto cleanup = qScopeGuard([&slowFile] {
            slowFile.release();
            MacContacts::whenRead().waitForFinished();
            MacContacts::setBeforeReadingForTesting({});
        });
        QFile huge(m_book + u"/a-huge.vcf"_qs);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write("BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:");
        // Each line ends in "=", a quoted-printable soft break, so the value goes on; 1000 copies
        // written 500 times make 500,000 lines before the x that ends it.
        const QByteArray lines = QByteArray("=41=42=43=44=45=46=47=48=49=4A=\r\n").repeated(1000);
        for (int i = 0; i < 500; ++i)
            huge.write(lines);
        huge.write("x\r\nFN:Zoe\r\nTEL:030 9\r\nEND:VCARD\r\n");
        huge.close();
        QFile good(m_book + u"/b-good.vcf"_qs);
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(card("FN:Bert\r\nTEL:040 2\r\n"));
        good.close();

        // Set directly instead of through pointAt, because pointAt waits on whenRead(), which
        // could not finish while the hook holds the semaphore.
        MacContacts::setFolderForTesting(m_book);
        // Polls until the good file's card is found, which has to happen while the huge file is
        // still held back.
        QTRY_COMPARE(nameFor(u"040 2"_qs), u"Bert"_qs);
        QVERIFY(!MacContacts::whenRead().isFinished());
        slowFile.release();
        MacContacts::whenRead().waitForFinished();
        QCOMPARE(nameFor(u"030 9"_qs), u"Zoe"_qs);
    }

    void lookupsNeverWaitForTheFiles()
    {
        write(u"a.vcf"_qs, card("FN:Anna\r\nTEL:030 1\r\nPHOTO;ENCODING=b:QUJD\r\n"));
        {
            // Keeps the thread pool's threads occupied for this scope.
            BusyThreadPool pool; // the read is queued behind it
            MacContacts::setFolderForTesting(m_book);
            QVERIFY(!MacContacts::whenRead().isFinished());
            // With the read still queued, the lookup and the photo request both return nothing at
            // once instead of waiting.
            QCOMPARE(nameFor(u"030 1"_qs), std::nullopt);
            QCOMPARE(MacContacts::photo(u"030 1"_qs), std::nullopt);
        }
        MacContacts::whenRead().waitForFinished();
        QCOMPARE(nameFor(u"030 1"_qs), u"Anna"_qs);
        // The lookup only reports that a photo exists; the bytes come from photo(), here the
        // decoded ABC from the card's QUJD.
        QVERIFY(MacContacts::lookup(u"030 1"_qs)->hasPhoto);
        QCOMPARE(MacContacts::photo(u"030 1"_qs), std::optional(QByteArray("ABC")));
        QVERIFY(MacContacts::whenRead().isFinished());
    }

    void requestAccessAsksNothing()
    {
        // requestAccess must return without asking anything; the test folder is still empty, so
        // nothing is found afterwards.
        MacContacts::requestAccess();
        QVERIFY(!MacContacts::lookup(u"030 1"_qs));
    }
};

// No GUI application object is created for these tests.
QTEST_GUILESS_MAIN(TestMacContacts)
#include "TestMacContacts.moc"
