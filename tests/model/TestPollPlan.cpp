/*
 * Checks FritzModel::pollPlan, which takes a poll tick counter and whether a password is known,
 * and returns a PollPlan saying which extra fetches run that cycle. Each data row gives a tick and
 * the expected hosts, authenticated and firmware flags, and plan() compares the whole PollPlan
 * against them at once.
 */
#include "model/FritzModel.h"

#include <QTest>

class TestPollPlan : public QObject
{
    Q_OBJECT
private slots:
    void plan_data()
    {
        QTest::addColumn<qint64>("tick");
        QTest::addColumn<bool>("credentials");
        QTest::addColumn<bool>("hosts");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("firmware");

        QTest::newRow("first cycle runs everything") << qint64(0) << true << true << true << true;
        QTest::newRow("ordinary cycle") << qint64(1) << true << false << false << false;
        QTest::newRow("hosts every 10th") << qint64(10) << true << true << false << false;
        QTest::newRow("authenticated every 20th") << qint64(20) << true << true << true << false;
        // 30 is a multiple of 10 but not of 20, so only hosts runs; 1190 behaves the same way,
        // since 1190 / 20 = 59.5.
        QTest::newRow("30 is hosts only") << qint64(30) << true << true << false << false;
        QTest::newRow("1190") << qint64(1190) << true << true << false << false;
        QTest::newRow("firmware every 1200th") << qint64(1200) << true << true << true << true;
        QTest::newRow("2400") << qint64(2400) << true << true << true << true;
        // Without credentials every flag stays false, even at ticks 0 and 1200, where all three
        // run otherwise.
        QTest::newRow("no password, first cycle") << qint64(0) << false << false << false << false;
        QTest::newRow("no password, 1200") << qint64(1200) << false << false << false << false;
    }
    void plan()
    {
        QFETCH(qint64, tick);
        QFETCH(bool, credentials);
        QFETCH(bool, hosts);
        QFETCH(bool, authenticated);
        QFETCH(bool, firmware);
        const FritzModel::PollPlan expected{
            .hosts = hosts, .authenticated = authenticated, .firmware = firmware};
        QVERIFY(FritzModel::pollPlan(tick, credentials) == expected);
    }
};

QTEST_GUILESS_MAIN(TestPollPlan)
#include "TestPollPlan.moc"
