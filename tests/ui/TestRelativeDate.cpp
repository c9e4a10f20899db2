/*
 * Checks the German relative-date text against a fixed reference moment. Each data row pairs a
 * date with that moment and the phrase expected. The test slot compares `RelativeDate::german`
 * with the phrase. Rows cover the past and the future, the edges between units, calendar months of
 * unequal length and an invalid date.
 */
#include "ui/look/RelativeDate.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRelativeDate : public QObject
{
    Q_OBJECT

private slots:
    void german_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        // A fixed `now` keeps every expected phrase independent of the clock the test runs at.
        const QDateTime now(QDate(2026, 11, 14), QTime(12, 0));
        // `ago(n)` gives the moment n seconds before `now`, so each row states its distance in
        // seconds.
        const auto ago = [&now](qint64 seconds) { return now.addSecs(-seconds); };
        constexpr qint64 hour = 3600;
        constexpr qint64 day = 24 * hour;
        QTest::newRow("same moment") << now << now << u"jetzt"_s;
        // Half a second still reads "jetzt", so differences under a second do not count.
        QTest::newRow("half a second") << now.addMSecs(-500) << now << u"jetzt"_s;
        QTest::newRow("1 second") << ago(1) << now << u"vor 1 Sekunde"_s;
        QTest::newRow("59 seconds") << ago(59) << now << u"vor 59 Sekunden"_s;
        QTest::newRow("1 minute") << ago(60) << now << u"vor 1 Minute"_s;
        // 340 s is 5 minutes 40 seconds, expected as 5 minutes: a partial unit is dropped, not
        // rounded up.
        QTest::newRow("5 minutes 40") << ago(340) << now << u"vor 5 Minuten"_s;
        QTest::newRow("1 hour") << ago(hour) << now << u"vor 1 Stunde"_s;
        // 86340 s, one minute short of a day, still counts in hours.
        QTest::newRow("23 hours 59") << ago(day - 60) << now << u"vor 23 Stunden"_s;
        QTest::newRow("1 day") << ago(day) << now << u"gestern"_s;
        // Up to the end of the second day it reads "gestern"; just past two days, the next row
        // gives "vorgestern".
        QTest::newRow("1 day 23 hours") << ago(2 * day - hour) << now << u"gestern"_s;
        QTest::newRow("2 days 1 hour") << ago(2 * day + hour) << now << u"vorgestern"_s;
        QTest::newRow("3 days") << ago(3 * day) << now << u"vor 3 Tagen"_s;
        QTest::newRow("6 days") << ago(6 * day) << now << u"vor 6 Tagen"_s;
        QTest::newRow("7 days") << ago(7 * day) << now << u"letzte Woche"_s;
        // 15 days gives 2 weeks: 15 / 7 = 2, remainder dropped.
        QTest::newRow("15 days") << ago(15 * day) << now << u"vor 2 Wochen"_s;
        QTest::newRow("1 month") << now.addMonths(-1) << now << u"letzten Monat"_s;
        QTest::newRow("3 months") << now.addMonths(-3).addDays(-2) << now << u"vor 3 Monaten"_s;
        QTest::newRow("1 year") << now.addYears(-1) << now << u"letztes Jahr"_s;
        QTest::newRow("5 years") << now.addYears(-5).addSecs(-1) << now << u"vor 5 Jahren"_s;
        // One second short of a year gives 11 months, so only whole calendar months count.
        QTest::newRow("just short of a year") << now.addYears(-1).addSecs(1) << now << u"vor 11 Monaten"_s;
        // 28 February to 31 March is 31 days but a single calendar month apart.
        QTest::newRow("end of a longer month")
            << QDateTime(QDate(2026, 2, 28), QTime(12, 0)) << QDateTime(QDate(2026, 3, 31), QTime(12, 0))
            << u"letzten Monat"_s;
        QTest::newRow("in 1 minute") << now.addSecs(60) << now << u"in 1 Minute"_s;
        QTest::newRow("in 30 minutes") << now.addSecs(1800) << now << u"in 30 Minuten"_s;
        QTest::newRow("tomorrow") << now.addDays(1) << now << u"morgen"_s;
        QTest::newRow("day after tomorrow") << now.addDays(2) << now << u"übermorgen"_s;
        QTest::newRow("in 3 days") << now.addDays(3) << now << u"in 3 Tagen"_s;
        QTest::newRow("next week") << now.addDays(8) << now << u"nächste Woche"_s;
        QTest::newRow("in 2 years") << now.addYears(2) << now << u"in 2 Jahren"_s;
        // An invalid date must give an empty string whatever `now` is.
        QTest::newRow("invalid date") << QDateTime() << now << QString();
    }
    void german()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(RelativeDate::german(date, now), text);
    }
};

QTEST_MAIN(TestRelativeDate)
#include "TestRelativeDate.moc"
