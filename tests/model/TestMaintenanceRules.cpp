/*
 * Checks the rule that turns this month's traffic in bytes and a limit in GB into data-limit
 * notices. The month is passed in as text, so the expected keys are fixed. Each key combines the
 * month, the threshold percent and the limit, so a changed limit gets keys of its own.
 */
#include "model/MaintenanceRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which data-limit notices this month's traffic earns.
class TestMaintenanceRules : public QObject
{
    Q_OBJECT
private slots:
    void limitNotices_data()
    {
        QTest::addColumn<double>("usedBytes");
        QTest::addColumn<int>("limitGB");
        QTest::addColumn<QList<Notice>>("notices");

        // Builds the expected 80 % notice; the limit defaults to 100 and goes into the key.
        const auto at80 = [](const QString& body, int limit = 100) {
            return Notice{u"limit-2026-03-80-%1"_s.arg(limit), u"Datenlimit zu 80 % erreicht"_s, body};
        };
        const auto at100 = [](const QString& body, int limit = 100) {
            return Notice{u"limit-2026-03-100-%1"_s.arg(limit), u"Datenlimit erreicht"_s, body};
        };
        // A limit of zero or below means there is no limit and so no notice.
        QTest::newRow("no limit") << 500e9 << 0 << QList<Notice>{};
        QTest::newRow("negative limit") << 500e9 << -5 << QList<Notice>{};
        QTest::newRow("below 80 %") << 79.99e9 << 100 << QList<Notice>{};
        // Reaching exactly 80 % counts; usage is shown in GB of 1e9 bytes with one decimal, so
        // 80e9 gives 80.0 GB.
        QTest::newRow("exactly 80 %")
            << 80e9 << 100 << QList{at80(u"80.0 GB von 100 GB in diesem Monat verbraucht"_s)};
        QTest::newRow("85 of 100") << 85e9 << 100
                                   << QList{at80(u"85.0 GB von 100 GB in diesem Monat verbraucht"_s)};
        // 101.26e9 bytes gives 101.3 GB; passing both thresholds at once yields both notices, 80 %
        // first.
        QTest::newRow("past 100 % in one step: both, 80 first")
            << 101.26e9 << 100
            << QList{at80(u"101.3 GB von 100 GB in diesem Monat verbraucht"_s),
                     at100(u"101.3 GB von 100 GB in diesem Monat verbraucht"_s)};
        // The expected 100.2 GB shows a halfway value rounded down to the even digit.
        QTest::newRow("a tie rounds to even")
            << 100.25e9 << 100
            << QList{at80(u"100.2 GB von 100 GB in diesem Monat verbraucht"_s),
                     at100(u"100.2 GB von 100 GB in diesem Monat verbraucht"_s)};
        // 130 of 150 GB is about 86.7 %, so only the 80 % notice applies, under the 150 GB keys.
        QTest::newRow("a new limit has its own keys")
            << 130e9 << 150 << QList{at80(u"130.0 GB von 150 GB in diesem Monat verbraucht"_s, 150)};
    }
    void limitNotices()
    {
        QFETCH(double, usedBytes);
        QFETCH(int, limitGB);
        QFETCH(QList<Notice>, notices);
        QCOMPARE(MaintenanceRules::limitNotices(usedBytes, limitGB, u"2026-03"_s), notices);
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceRules)
#include "TestMaintenanceRules.moc"
