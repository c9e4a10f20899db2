/*
 * Tests TrafficCounter, which turns successive cumulative rx/tx readings into per-day volumes
 * keyed by local date, keeps those days and the last reading in settings, and reports day, month
 * and last-days totals. initTestCase points every settings access at a private temporary directory
 * and fixes a time zone with daylight saving. init flushes and clears the stored keys before each
 * test. writeConf stands in for a file left by an earlier run, and settings() reads back what the
 * counter stored. Counters made with withSampleDays are used where stored settings must stay
 * untouched.
 */
#include "model/Settings.h"
#include "model/TrafficCounter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

using Volumes = TrafficCounter::Volumes;

namespace {

// Noon by default, so a reading lands in the middle of its local day and the day key depends only
// on the date.
QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// A fresh QSettings for the store whose file confPath names; the tests read the counter's stored
// keys through it.
QSettings settings()
{
    return QSettings(u"Zorvane"_qs, u"Zorvane"_qs);
}

} // namespace

class TestTrafficCounter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    // On this platform QSettings keeps the organisation/application INI file under XDG_CONFIG_HOME
    // at this relative path.
    QString confPath() const { return m_config.filePath(u"Zorvane/Zorvane.conf"_qs); }

    // Writes the settings file as another run of the program left it.
    void writeConf(const QByteArray& body)
    {
        QDir().mkpath(m_config.filePath(u"Zorvane"_qs));
        // Flushing first keeps a pending write from Settings::shared() from landing after the raw
        // text and overwriting it.
        Settings::shared().flush();
        QFile file(confPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keys outside any group live under [General] in QSettings' INI format, so the raw body
        // needs that header to be read as top-level keys.
        file.write("[General]\n" + body);
        file.close();
        // Syncing makes QSettings reread the file instead of serving values it cached before the
        // raw write.
        settings().sync();
    }

private slots:
    void initTestCase()
    {
        // A settings file of our own and a time zone with daylight saving, whatever the host has.
        QVERIFY(m_config.isValid());
        // Must be set before the first QSettings is made, or the real user configuration would be
        // used.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library pick up the changed TZ for local-time conversions.
        tzset();
        // In July Berlin is on summer time, UTC+2 = 7200 s; any other value means the zone did not
        // take effect.
        QCOMPARE(at(2030, 7, 1).offsetFromUtc(), 7200);
    }

    void init()
    {
        // Flush before clearing so a write still pending from the previous test cannot refill the
        // store afterwards.
        Settings::shared().flush();
        settings().clear();
    }

    // Zero, negative and NaN readings count as no reading: nothing is stored and no day appears.
    void zeroReadingsWriteNothing()
    {
        TrafficCounter counter;
        counter.update(0, 0, at(2030, 3, 10));
        counter.update(-5, qQNaN(), at(2030, 3, 10));
        QVERIFY(!settings().contains(u"trafficLast"_qs));
        QVERIFY(counter.days().isEmpty());
    }

    void readings_data()
    {
        // Each reading: rx, tx, seconds after 2030-03-10 12:00 local.
        QTest::addColumn<QList<QList<double>>>("readings");
        QTest::addColumn<TrafficCounter::Days>("days");
        QTest::addColumn<QList<double>>("last");
        QTest::newRow("first reading only records")
            << QList<QList<double>>{{1000, 500, 0}} << TrafficCounter::Days{} << QList<double>{1000, 500};
        // 1000→1600→1700 adds 600+100 = 700 rx; 500→700 adds 200 tx, all on 2030-03-10.
        QTest::newRow("growth") << QList<QList<double>>{{1000, 500, 0}, {1600, 700, 3}, {1700, 700, 6}}
                                << TrafficCounter::Days{{u"2030-03-10"_qs, {700, 200}}}
                                << QList<double>{1700, 700};
        // rx falling from 5,000,000 to 300 is taken as a restarted counter, so the whole 300
        // counts; tx still grows normally, 150−100 = 50.
        QTest::newRow("router restart counted per direction")
            << QList<QList<double>>{{5'000'000, 100, 0}, {300, 150, 3}}
            << TrafficCounter::Days{{u"2030-03-10"_qs, {300, 50}}} << QList<double>{300, 150};
        QTest::newRow("no growth") << QList<QList<double>>{{1000, 500, 0}, {1000, 500, 3}}
                                   << TrafficCounter::Days{} << QList<double>{1000, 500};
        QTest::newRow("one direction only")
            << QList<QList<double>>{{0, 500, 0}, {0, 800, 3}}
            << TrafficCounter::Days{{u"2030-03-10"_qs, {0, 300}}} << QList<double>{0, 800};
        // Noon plus 43,199 s is 23:59:59 on the 10th (+1000); plus 43,205 s is 00:00:05 on the
        // 11th, which gets the next 500.
        QTest::newRow("midnight") << QList<QList<double>>{{1000, 0, 0}, {2000, 0, 43'199}, {2500, 0, 43'205}}
                                  << TrafficCounter::Days{{u"2030-03-10"_qs, {1000, 0}},
                                                          {u"2030-03-11"_qs, {500, 0}}}
                                  << QList<double>{2500, 0};
        // The 8000 of growth across three days is all booked on 2030-03-13, the day of the later
        // reading.
        QTest::newRow("day of a long gap gets it all")
            << QList<QList<double>>{{1000, 0, 0}, {9000, 0, 3 * 86'400}}
            << TrafficCounter::Days{{u"2030-03-13"_qs, {8000, 0}}} << QList<double>{9000, 0};
    }
    void readings()
    {
        QFETCH(QList<QList<double>>, readings);
        QFETCH(TrafficCounter::Days, days);
        QFETCH(QList<double>, last);
        TrafficCounter counter;
        for (const QList<double>& r : readings)
            counter.update(r[0], r[1], at(2030, 3, 10).addSecs(qint64(r[2])));
        QCOMPARE(counter.days(), days);
        // What a later run reads back from the settings file.
        QCOMPARE(TrafficCounter().days(), days);
        const QSettings stored = settings();
        QCOMPARE(stored.contains(u"trafficDays"_qs), !days.isEmpty());
        // The last reading is stored as a two-element list even when it only records.
        QCOMPARE(stored.value(u"trafficLast"_qs).toList().size(), 2);
        TrafficCounter later;
        // A new counter resumes from the stored last reading, so only the +10/+1 is booked, on the
        // 20th.
        later.update(last[0] + 10, last[1] + 1, at(2030, 3, 20));
        QCOMPARE(later.day(0, at(2030, 3, 20)), Volumes(10, 1));
    }

    void storedFormOfAnotherRunReadsBack()
    {
        // Raw INI text with the escaping QSettings uses for a QByteArray that holds JSON, plus the
        // last reading as a comma list.
        writeConf("trafficDays=\"@ByteArray({\\\"2030-03-09\\\":[10,20],\\\"2030-03-10\\\":[1.5e9,3]})\"\n"
                  "trafficLast=1000, 500\n");
        TrafficCounter counter;
        // Index 1 is the day before the given date.
        QCOMPARE(counter.day(1, at(2030, 3, 10)), Volumes(10, 20));
        counter.update(1100, 600, at(2030, 3, 10));
        // Growth is 1100−1000 = 100 rx and 600−500 = 100 tx, added to the stored 1.5e9 and 3.
        QCOMPARE(counter.day(0, at(2030, 3, 10)), Volumes(1.5e9 + 100, 103));

        // Written in the background.
        const auto fileText = [this] {
            QFile file(confPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The write happens asynchronously, so QTRY_VERIFY polls the file until the new last
        // reading shows up.
        QTRY_VERIFY(fileText().contains("trafficLast=1100, 600\n"));
        const QByteArray text = fileText();
        QVERIFY(text.contains("trafficDays=\"@ByteArray("));
        const QJsonObject days =
            QJsonDocument::fromJson(settings().value(u"trafficDays"_qs).toByteArray()).object();
        QCOMPARE(days.value(u"2030-03-10"_qs).toArray().at(1).toDouble(), 103.0);
    }

    // Days another tool (or a hand edit) wrote as plain JSON text are read as our own bytes are;
    // the next write keeps them, in our own form.
    void daysReadInEitherForm_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::newRow("bytes, as written here") << QByteArray(
            "trafficDays=\"@ByteArray({\\\"2030-03-09\\\":[10,20],\\\"2030-03-10\\\":[1,2]})\"\n");
        QTest::newRow("plain JSON text")
            << QByteArray("trafficDays=\"{\\\"2030-03-09\\\":[10,20],\\\"2030-03-10\\\":[1,2]}\"\n");
    }
    void daysReadInEitherForm()
    {
        QFETCH(QByteArray, conf);
        writeConf(conf + "trafficLast=1000, 500\n");
        const TrafficCounter::Days stored{{u"2030-03-09"_qs, {10, 20}}, {u"2030-03-10"_qs, {1, 2}}};
        TrafficCounter counter;
        QCOMPARE(counter.days(), stored);
        // 100/100 of growth on a new day, the 11th; both stored days must come through unchanged.
        counter.update(1100, 600, at(2030, 3, 11));
        Settings::shared().flush();
        // Days that were read from plain text are written back as bytes.
        QCOMPARE(settings().value(u"trafficDays"_qs).typeId(), QMetaType::QByteArray);
        TrafficCounter::Days written = stored;
        written.insert(u"2030-03-11"_qs, {100, 100});
        QCOMPARE(TrafficCounter().days(), written);
    }

    void malformedStoredValues_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("daysRead");
        QTest::addColumn<bool>("lastRead");
        QTest::newRow("days not JSON")
            << QByteArray("trafficDays=@ByteArray({\\\"2030)\ntrafficLast=1, 2\n") << false << true;
        QTest::newRow("days a list") << QByteArray("trafficDays=\"@ByteArray([1,2])\"\ntrafficLast=1, 2\n")
                                     << false << true;
        QTest::newRow("day holds text")
            << QByteArray("trafficDays=\"@ByteArray({\\\"2030-03-10\\\":[\\\"1\\\",2]})\"\n") << false
            << false;
        QTest::newRow("days text that is no JSON") << QByteArray("trafficDays=kein JSON\n") << false << false;
        QTest::newRow("last one number") << QByteArray("trafficLast=1000\n") << false << false;
        QTest::newRow("last three numbers") << QByteArray("trafficLast=1, 2, 3\n") << false << false;
        QTest::newRow("last not numbers") << QByteArray("trafficLast=a, b\n") << false << false;
    }
    // daysRead says whether the stored days survive loading; lastRead says whether the stored last
    // reading is accepted.
    void malformedStoredValues()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, daysRead);
        QFETCH(bool, lastRead);
        writeConf(conf);
        const QVariant daysBefore = settings().value(u"trafficDays"_qs);
        TrafficCounter counter;
        QCOMPARE(!counter.days().isEmpty(), daysRead);
        // With stored counters the next reading books growth; without, it only records.
        counter.update(5, 5, at(2030, 3, 10));
        QCOMPARE(!counter.days().isEmpty(), lastRead);
        if (!lastRead)
            QCOMPARE(settings().value(u"trafficDays"_qs), daysBefore);
    }

    // A day that cannot be read is skipped; the others survive the next write.
    void unreadableDayCostsOnlyItself_data()
    {
        QTest::addColumn<QByteArray>("badDay");
        QTest::newRow("numbers as text") << QByteArray("\\\"2030-03-08\\\":[\\\"1\\\",2]");
        QTest::newRow("no list") << QByteArray("\\\"2030-03-08\\\":7");
        // Month 13, day 45 is no date, so its key is dropped.
        QTest::newRow("no day") << QByteArray("\\\"2030-13-45\\\":[1,2]");
        QTest::newRow("null") << QByteArray("\\\"2030-03-08\\\":null");
    }
    void unreadableDayCostsOnlyItself()
    {
        QFETCH(QByteArray, badDay);
        writeConf("trafficDays=\"@ByteArray({" + badDay +
                  ",\\\"2030-03-09\\\":[1e9,5]})\"\n"
                  "trafficLast=1000, 500\n");
        TrafficCounter counter;
        // The bad entry is skipped while the valid day next to it is kept.
        QCOMPARE(counter.days(), (TrafficCounter::Days{{u"2030-03-09"_qs, {1e9, 5}}}));
        counter.update(1100, 600, at(2030, 3, 10));
        Settings::shared().flush();
        QCOMPARE(TrafficCounter().days(),
                 (TrafficCounter::Days{{u"2030-03-09"_qs, {1e9, 5}}, {u"2030-03-10"_qs, {100, 100}}}));
    }

    void shortStoredDayCountsMissingAsZero()
    {
        writeConf(
            "trafficDays=\"@ByteArray({\\\"2030-03-10\\\":[7],\\\"2030-03-11\\\":[]})\"\ntrafficLast=0, 0\n");
        TrafficCounter counter;
        QCOMPARE(counter.day(0, at(2030, 3, 10)), Volumes(7, 0));
        QCOMPARE(counter.month(0, at(2030, 3, 10)), Volumes(7, 0));
        // Growth from the stored 0, 0 is 1/2, added to the empty 11th, giving 1, 2.
        counter.update(1, 2, at(2030, 3, 11));
        QCOMPARE(counter.day(0, at(2030, 3, 11)), Volumes(1, 2));
    }

    void pruneKeepsFourHundredDays()
    {
        TrafficCounter counter;
        counter.setDays({{u"2029-02-02"_qs, {1, 1}}, {u"2029-02-03"_qs, {2, 2}}, {u"2030-03-09"_qs, {3, 3}}});
        // No stored last reading, so this one only records; the next one books 100/100 on the 10th
        // and prunes.
        counter.update(100, 100, at(2030, 3, 10, 0, 30));
        counter.update(200, 200, at(2030, 3, 10, 0, 31));
        QCOMPARE(counter.days().keys().size(), 3);
        // 2029-02-02 is 401 days before 2030-03-10 and is dropped; 2029-02-03, 400 days back,
        // stays, leaving 3 keys.
        QVERIFY(!counter.days().contains(u"2029-02-02"_qs));
        QVERIFY(counter.days().contains(u"2029-02-03"_qs));
        // The pruned set is also what gets persisted.
        QVERIFY(!TrafficCounter().days().contains(u"2029-02-02"_qs));
    }

    void months()
    {
        const TrafficCounter counter = TrafficCounter::withSampleDays({{u"2029-03-31"_qs, {1, 0}},
                                                                       {u"2030-02-01"_qs, {10, 1}},
                                                                       {u"2030-02-28"_qs, {20, 2}},
                                                                       {u"2030-03-01"_qs, {100, 3}},
                                                                       {u"2030-03-10"_qs, {200, 4}}});
        // March: 100+200 rx, 3+4 tx. February, one month back, gives 10+20 and 1+2.
        QCOMPARE(counter.month(0, at(2030, 3, 10)), Volumes(300, 7));
        QCOMPARE(counter.month(1, at(2030, 3, 10)), Volumes(30, 3));
        // A month back from the 31st is February, not March again.
        QCOMPARE(counter.month(1, at(2030, 3, 31)), Volumes(30, 3));
        // Twelve months back is March 2029, which holds only the 31st; two back is January 2030,
        // which is empty.
        QCOMPARE(counter.month(12, at(2030, 3, 10)), Volumes(1, 0));
        QCOMPARE(counter.month(2, at(2030, 3, 10)), Volumes(0, 0));
    }

    void lastDaysAcrossDaylightSaving()
    {
        // 2030-03-31 has 23 hours in Berlin, 2030-10-27 has 25.
        const TrafficCounter counter = TrafficCounter::withSampleDays({{u"2030-03-30"_qs, {5, 6}}});
        // lastDays runs oldest first and ends with the day of the given time, filling days without
        // data with zeros.
        const QList<DayTraffic> spring = counter.lastDays(3, at(2030, 4, 1, 0, 30));
        QCOMPARE(spring.size(), 3);
        QCOMPARE(spring[0].day, u"2030-03-30"_qs);
        QCOMPARE(spring[0].rx, 5.0);
        QCOMPARE(spring[0].tx, 6.0);
        QCOMPARE(spring[1].day, u"2030-03-31"_qs);
        QCOMPARE(spring[2].day, u"2030-04-01"_qs);
        // Each entry's date is its local midnight; 31 March has 23 hours from midnight to
        // midnight.
        QCOMPARE(spring[1].date, at(2030, 3, 31, 0, 0));
        QCOMPARE(spring[1].date.secsTo(spring[2].date), 23 * 3600);
        QCOMPARE(counter.day(2, at(2030, 4, 1, 0, 30)), Volumes(5, 6));

        const QList<DayTraffic> autumn = counter.lastDays(2, at(2030, 10, 27, 23, 30));
        QCOMPARE(autumn[0].day, u"2030-10-26"_qs);
        QCOMPARE(autumn[0].date.secsTo(autumn[1].date), 24 * 3600);
        // 27 October lasts 25 hours, from its midnight to the next.
        QCOMPARE(autumn[1].date.secsTo(at(2030, 10, 28, 0, 0)), 25 * 3600);
    }

    void lastDaysCounts()
    {
        // Without a time argument the range ends today; no stored days give zero totals.
        const QList<DayTraffic> week = TrafficCounter::withSampleDays({}).lastDays(7);
        QCOMPARE(week.size(), 7);
        QCOMPARE(week.last().day, TrafficCounter::dayKey(QDateTime::currentDateTime()));
        QCOMPARE(week.first().rx + week.first().tx, 0.0);
        // Zero or negative counts give an empty list.
        QVERIFY(TrafficCounter::withSampleDays({}).lastDays(0).isEmpty());
        QVERIFY(TrafficCounter::withSampleDays({}).lastDays(-3).isEmpty());
    }

    // The abbreviated German date with its whole year, whatever the desktop's locale.
    void trackingSince()
    {
        // An English default locale shows that the German format does not follow the default.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(TrafficCounter::withSampleDays({}).trackingSince(), std::nullopt);
        const TrafficCounter counter = TrafficCounter::withSampleDays(
            {{u"2030-03-10"_qs, {1, 1}}, {u"2029-12-24"_qs, {1, 1}}, {u"2030-01-01"_qs, {1, 1}}});
        // The earliest key, not the first inserted, is formatted: 2029-12-24 → "24. Dez. 2029".
        QCOMPARE(counter.trackingSince(), u"24. Dez. 2029"_qs);
        QCOMPARE(TrafficCounter::withSampleDays({{u"2030-03-10"_qs, {1, 1}}}).trackingSince(),
                 u"10. März 2030"_qs);
        QLocale::setDefault(QLocale::system());
        // A key that is no date gives no tracking start.
        QCOMPARE(TrafficCounter::withSampleDays({{u"20x9"_qs, {1, 1}}}).trackingSince(), std::nullopt);
    }

    void sampleCounterTouchesNoSettings()
    {
        // A sample counter reports its given days, ignores readings and writes nothing to
        // settings.
        TrafficCounter counter = TrafficCounter::withSampleDays({{u"2030-03-10"_qs, {4, 2}}});
        QCOMPARE(counter.day(0, at(2030, 3, 10)), Volumes(4, 2));
        counter.update(1000, 1000, at(2030, 3, 10));
        QCOMPARE(counter.day(0, at(2030, 3, 10)), Volumes(4, 2));
        QVERIFY(!settings().contains(u"trafficDays"_qs));
    }

    void dayKeysUseAsciiDigitsInAnyLocale()
    {
        // Arabic locales format digits with non-ASCII characters, yet day keys must stay
        // 2030-03-10.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(TrafficCounter::dayKey(at(2030, 3, 10)), u"2030-03-10"_qs);
        QLocale::setDefault(QLocale::c());
    }
};

// Runs the tests on a QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestTrafficCounter)
#include "TestTrafficCounter.moc"
