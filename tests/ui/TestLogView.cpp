/*
 * Tests how the device log is filtered, loaded, cleaned up and copied. LogLines, the line model,
 * is checked on its own for matching and for when it resets. LogView is checked on top of a
 * FritzModel, either alone or inside a HomeFixture whose fake home serves GetDeviceLog, so the
 * tests can count requests and rewrite the bytes that are sent. shownLines reads back what the
 * list shows after filtering and cleanup. pictures saves light and dark screenshots.
 */
#include "model/HomeFixture.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/windows/LogLines.h"
#include "ui/windows/LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// This reads through the list's own model, so the rows come after filtering and cleanup, not from
// the raw log; the view must contain a child named "lines".
QStringList shownLines(const LogView& view)
{
    const auto* list = view.findChild<QListView*>(u"lines"_s);
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        lines << list->model()->index(row, 0).data().toString();
    return lines;
}

int logRequests(const HomeFixture& f)
{
    // The count of GetDeviceLog calls that the fake home received tells whether the view asked the
    // router for the log.
    return int(f.home.calls(FakeHome::deviceInfoURL, u"GetDeviceLog"_s).size());
}

// Each line serves a filter case. Rows 0 and 3 hold "Anmeldung", row 2 holds "Gerät", row 3 holds
// "FRITZ!Box", row 4 holds "Straße" and row 5 holds markup.
const QStringList sampleLog = {
    u"14.11.26 18:42:07 Anmeldung der Internetverbindung wurde erfolgreich hergestellt."_s,
    u"14.11.26 18:41:55 Internetverbindung wurde getrennt."_s,
    u"14.11.26 09:15:30 WLAN-Gerät angemeldet (5 GHz), 866 Mbit/s, MacBook-Pro, IP 192.168.178.20."_s,
    u"13.11.26 22:03:12 Anmeldung an der FRITZ!Box-Benutzeroberfläche von IP-Adresse 192.168.178.20."_s,
    u"13.11.26 07:00:00 Zeitserver meldet: Uhrzeit über die Straße der Zeitzonen gestellt."_s,
    u"12.11.26 19:30:45 Telefonverbindung zu 0171 5550123 über Internet aufgebaut <b>ok</b>."_s,
};

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // Titles and placeholders are compared as German text, which depends on this locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("empty: every line") << u""_s << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("capitals match small letters") << u"ANMELDUNG"_s << QList<int>{0, 3};
        QTest::newRow("small letters match capitals") << u"fritz!box"_s << QList<int>{3};
        // "Internetverbindung" in rows 0 and 1 and "über Internet" in row 5 all contain the word,
        // so the filter matches inside words as well.
        QTest::newRow("without a blank") << u"internet"_s << QList<int>{0, 1, 5};
        QTest::newRow("trailing blank must be there too") << u"internet "_s << QList<int>{5};
        // No line has a blank before "verbindung"; it is always joined to "Internet" or "Telefon".
        QTest::newRow("leading blank must be there too") << u" verbindung"_s << QList<int>{};
        QTest::newRow("umlaut in capitals") << u"GERÄT"_s << QList<int>{2};
        // Only row 4's "Straße" can match, so ß must compare equal to SS.
        QTest::newRow("sharp s and SS") << u"STRASSE"_s << QList<int>{4};
        QTest::newRow("markup is text") << u"<b>"_s << QList<int>{5};
        QTest::newRow("no match") << u"xyz"_s << QList<int>{};
        QTest::newRow("blank only") << u" "_s << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        LogLines lines;
        lines.setLines(sampleLog);
        lines.setFilter(filter);
        QStringList expected;
        for (const int row : rows)
            expected << sampleLog[row];
        QStringList shown;
        for (int row = 0; row < lines.rowCount(); ++row)
            shown << lines.index(row).data().toString();
        QCOMPARE(shown, expected);
        // Clearing the filter brings back all six lines, so filtering hides lines and never drops
        // them.
        lines.setFilter({});
        QCOMPARE(lines.rowCount(), sampleLog.size());
    }

    // A keystroke that keeps the same lines leaves the rows alone; one that changes them says so.
    void filterResetsOnlyWhenTheLinesChange()
    {
        LogLines lines;
        lines.setLines(sampleLog);
        int resets = 0;
        connect(&lines, &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
        // Going from no filter to "Anm" cuts six lines to rows 0 and 3, which is one reset.
        lines.setFilter(u"Anm"_s);
        QCOMPARE(resets, 1);
        // "Anme" still matches exactly rows 0 and 3, so the rows stay untouched.
        lines.setFilter(u"Anme"_s);
        QCOMPARE(resets, 1);
        // Only row 0 reads "Anmeldung d"; row 3 has "Anmeldung an", so the set shrinks and the
        // model resets.
        lines.setFilter(u"Anmeldung d"_s);
        QCOMPARE(resets, 2);
    }

    void loadsWhenShownWithAnEmptyLog_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty log: loads") << QStringList{} << 1;
        QTest::newRow("log holds lines: does not") << QStringList{u"alt"_s} << 0;
    }
    void loadsWhenShownWithAnEmptyLog()
    {
        QFETCH(QStringList, before);
        QFETCH(int, requests);
        HomeFixture f;
        f.home.setDeviceLog(u"neu 1\nneu 2\n"_s);
        f.model.setDeviceLog(before);
        LogView view(f.model);
        view.show();
        QVERIFY(f.actionEnds());
        QCOMPARE(logRequests(f), requests);
        // The fake log ends with a newline but yields only two lines. When nothing is loaded, the
        // lines already in the model stay as they are.
        const QStringList expected = requests ? QStringList{u"neu 1"_s, u"neu 2"_s} : before;
        QTRY_COMPARE(shownLines(view), expected);
    }

    // A character that cannot stand in XML costs only itself: every line is shown without it.
    void controlCharacterCostsOnlyItself_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("NUL") << QByteArray(1, '\0');
        QTest::newRow("escape") << QByteArray("\x1b");
        QTest::newRow("NUL as reference") << QByteArray("&#0;");
        QTest::newRow("escape as reference") << QByteArray("&#27;");
        QTest::newRow("escape as hexadecimal reference") << QByteArray("&#x1B;");
    }
    void controlCharacterCostsOnlyItself()
    {
        QFETCH(QByteArray, sent);
        HomeFixture f;
        f.home.setDeviceLog(u"Zeile 1\nZeile [STEUERZEICHEN]2\nZeile 3\n"_s);
        // The placeholder in the router's answer is replaced by raw bytes or by a character
        // reference, so both the raw form and the escaped form of the same control character reach
        // the parser.
        f.router.setRewrites(FakeHome::deviceInfoURL, {{"[STEUERZEICHEN]", sent}});
        LogView view(f.model);
        view.show();
        QVERIFY(f.actionEnds());
        QTRY_COMPARE(shownLines(view), (QStringList{u"Zeile 1"_s, u"Zeile 2"_s, u"Zeile 3"_s}));
    }

    // Lines are router text: shown as the other views show it, each on its own row.
    void linesShownAsRouterText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("override that reverses a file name")
            << u"\u202Eexe.txt\u202C Anna"_s << u"exe.txt Anna"_s;
        QTest::newRow("embeddings and isolates") << u"a\u202Ab\u2066c\u2069d\u202C"_s << u"abcd"_s;
        // A tab and a carriage return each become a blank, so "a\tb\r" becomes "a b ".
        QTest::newRow("tab and carriage return") << u"a\tb\r"_s << u"a b "_s;
        QTest::newRow("bell and DEL") << u"a\u0007b\u007F"_s << u"ab"_s;
        // Right-to-left content is wrapped in U+2068 and U+2069, so it cannot reorder the text
        // around it.
        QTest::newRow("right-to-left text isolated")
            << u"Anmeldung von שלום"_s << QChar(0x2068) + u"Anmeldung von שלום"_s + QChar(0x2069);
        QTest::newRow("plain line unchanged") << sampleLog[0] << sampleLog[0];
    }
    void linesShownAsRouterText()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        FritzModel model;
        model.setDeviceLog({line, u"zweite Zeile"_s});
        // The view is never shown and the model has no router, so the lines come straight from
        // setDeviceLog.
        LogView view(model);
        QCOMPARE(shownLines(view), (QStringList{shown, u"zweite Zeile"_s}));
    }

    void reloadKeepsTheFilter()
    {
        HomeFixture f;
        f.home.setDeviceLog(u"Alpha eins\nBeta zwei\n"_s);
        LogView view(f.model);
        view.show();
        // The first load happens on show, which is the first of the two requests counted later.
        QTRY_COMPARE(shownLines(view).size(), 2);
        QTest::keyClicks(view.findChild<QLineEdit*>(u"filter"_s), u"alpha"_s);
        QCOMPARE(shownLines(view), QStringList{u"Alpha eins"_s});
        f.home.setDeviceLog(u"Gamma drei\nALPHA vier\nalphabet fünf\n"_s);
        QTest::mouseClick(view.findChild<SymbolButton*>(u"reload"_s), Qt::LeftButton);
        // The reloaded lines are filtered with the kept text, case-insensitively: "ALPHA vier" and
        // "alphabet fünf" match, and "Gamma drei" does not.
        QTRY_COMPARE(shownLines(view), (QStringList{u"ALPHA vier"_s, u"alphabet fünf"_s}));
        QCOMPARE(view.findChild<QLineEdit*>(u"filter"_s)->text(), u"alpha"_s);
        QCOMPARE(logRequests(f), 2);
        view.findChild<QLineEdit*>(u"filter"_s)->clear();
        // The three lines are counted once the filter is cleared, so the reload fetched all of
        // them, not only the matches.
        QCOMPARE(shownLines(view).size(), 3);
    }

    void copiesTheSelectedLines()
    {
        FritzModel model;
        model.setDeviceLog(sampleLog);
        LogView view(model);
        view.show();
        QApplication::setActiveWindow(&view);
        // The Copy shortcut is sent only after the window is active and the list has focus, so it
        // reaches the list.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* list = view.findChild<QListView*>(u"lines"_s);
        list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        list->setFocus();
        QTest::keySequence(list, QKeySequence::Copy);
        // Rows 3 and 1 were selected in that order, but they are copied in row order and joined by
        // a newline, with no newline at the end.
        QCOMPARE(QApplication::clipboard()->text(), sampleLog[1] + u'\n' + sampleLog[3]);
    }

    void window()
    {
        FritzModel model;
        model.setDeviceLog(sampleLog);
        LogView view(model);
        QCOMPARE(view.windowTitle(), u"Ereignisprotokoll"_s);
        QCOMPARE(view.sizeHint(), QSize(640, 520));
        QCOMPARE(view.findChild<QLineEdit*>(u"filter"_s)->placeholderText(), u"Filtern"_s);
        QCOMPARE(view.findChild<SymbolButton*>(u"reload"_s)->symbol(), u"arrow.clockwise"_s);
    }

    void pictures()
    {
        // Router text that would turn itself around, and a right-to-left line.
        QStringList log{u"14.11.26 19:00:00 Anmeldung von \u202Eexe.txt\u202C Anna"_s,
                        u"14.11.26 18:55:00 WLAN-Gerät angemeldet: שלום-טלפון"_s};
        // Two special lines, eight copies of the six sample lines and one long line make 51 rows,
        // enough to scroll.
        for (int i = 0; i < 8; ++i)
            log << sampleLog;
        log << u"12.11.26 04:00:00 Ein sehr langer Eintrag, der weit über die Breite des Fensters hinausgeht "
               u"und deshalb umbrochen wird, damit er ganz zu lesen bleibt: DSL-Synchronisierung mit 250 Mbit/s."_s;
        for (const bool sample : {true, false}) {
            FritzModel model;
            // A log that holds lines is not loaded again; the empty one has no router to ask.
            model.setDeviceLog(sample ? log : QStringList{});
            // Appearance 1 is saved as light and 2 as dark, as the file names built below show.
            for (const int appearance : {1, 2}) {
                LogView view(model);
                view.setFixedSize(640, 520);
                const QString name = u"log-"_s + (sample ? u"sample-"_s : u"empty-"_s) +
                                     (appearance == 1 ? u"light"_s : u"dark"_s);
                QVERIFY(!ViewShots::save(&view, name, appearance).isEmpty());
            }
            // Only the full log gets a filtered picture, and only in light appearance.
            if (sample) {
                LogView view(model);
                view.setFixedSize(640, 520);
                QTest::keyClicks(view.findChild<QLineEdit*>(u"filter"_s), u"anmeldung"_s);
                ViewShots::save(&view, u"log-filtered-light"_s, 1);
            }
        }
    }
};

QTEST_MAIN(TestLogView)
#include "TestLogView.moc"
