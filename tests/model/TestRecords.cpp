/*
 * Checks the plain record types: LiveCall's display name and equality, the ids of TAMMessage,
 * NetHost, CallEntry and RateSample, phase equality, and the JSON encoding of Outage lists.
 * Outage::encodeList writes a byte array, and Outage::decodeList reads one back into an optional
 * list. The decoding rows show which faults drop a single element and which make the whole input
 * fail.
 */
#include "model/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void displayName_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name wins") << std::optional<QString>(u"Anna"_qs) << u"030123"_qs << u"Anna"_qs;
        // A present but empty name still wins over the number. Only an absent optional falls back
        // to the number, and only an empty number falls back further to the fixed text.
        QTest::newRow("empty name still wins")
            << std::optional<QString>(QString()) << u"030123"_qs << QString();
        QTest::newRow("number") << std::optional<QString>() << u"030123"_qs << u"030123"_qs;
        QTest::newRow("nothing") << std::optional<QString>() << QString() << u"Unbekannte Nummer"_qs;
    }
    void displayName()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, number);
        QFETCH(QString, expected);
        LiveCall call;
        call.name = name;
        call.number = number;
        QCOMPARE(call.displayName(), expected);
    }

    void identities()
    {
        // TAMMessage ids join the machine index and the message index with a dash, so 1 and 12
        // give 1-12. NetHost prefers the MAC, falls back to the IP, and is empty when it has
        // neither.
        QCOMPARE((TAMMessage{.tam = 1, .index = 12}).id(), u"1-12"_qs);
        QCOMPARE((NetHost{.mac = u"AA:BB"_qs, .ip = u"192.168.178.20"_qs}).id(), u"AA:BB"_qs);
        QCOMPARE((NetHost{.ip = u"192.168.178.20"_qs}).id(), u"192.168.178.20"_qs);
        QCOMPARE(NetHost{}.id(), QString());
        // Two call entries with equal fields still get different ids, and so do two default
        // RateSamples. The id is therefore not derived from the fields.
        const CallEntry a{.kind = CallEntry::Kind::Missed, .number = u"030"_qs};
        const CallEntry b{.kind = CallEntry::Kind::Missed, .number = u"030"_qs};
        QVERIFY(a.id != b.id);
        QVERIFY(RateSample{}.id != RateSample{}.id);
    }

    void phaseEquality()
    {
        using Phase = LiveCall::Phase;
        // ended() carries a flag that takes part in equality, and phases of different kinds
        // compare unequal.
        QVERIFY(Phase::ended(true) != Phase::ended(false));
        QVERIFY(Phase::ended(true) == Phase::ended(true));
        QVERIFY(Phase::ended(false) != Phase::ringing());
        QVERIFY(Phase::ringing() != Phase::dialing());
        QVERIFY(Phase::connected() == Phase::connected());
    }

    void liveCallEquality()
    {
        // The image bytes, the start time and whether an image is present each take part in
        // LiveCall equality.
        LiveCall a;
        a.id = u"1"_qs;
        a.image = QByteArray("\x89PNG");
        LiveCall b = a;
        QCOMPARE(a, b);
        b.image = QByteArray("\x89PNH");
        QVERIFY(a != b);
        b = a;
        b.start = a.start.addMSecs(1);
        QVERIFY(a != b);
        b = a;
        // An absent image differs from a present one.
        b.image.reset();
        QVERIFY(a != b);
    }

    void smartDeviceNaNNeverEqual()
    {
        // NaN compares unequal to everything under IEEE rules, so a NaN power makes a device
        // unequal to itself.
        SmartDevice a{.ain = u"1"_qs, .power = qQNaN()};
        QVERIFY(a != a);
    }

    void outageEncoding()
    {
        // The start is 10.25 s after 2001-01-01 00:00 UTC. The encoding writes seconds since that
        // instant as a number, with the milliseconds as a fraction.
        const QDateTime start = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 250), Qt::UTC);
        const QJsonArray open = QJsonDocument::fromJson(Outage::encodeList({Outage{start}})).array();
        QCOMPARE(open.size(), 1);
        // An open outage writes a start key only, with no end key and no null.
        QCOMPARE(open[0].toObject().keys(), QStringList{u"start"_qs});
        QCOMPARE(open[0].toObject()[u"start"_qs].toDouble(), 10.25);

        const QJsonObject closed =
            QJsonDocument::fromJson(Outage::encodeList({Outage{start, start.addSecs(60)}}))
                .array()[0]
                .toObject();
        // A closed outage adds an end in the same unit: 10.25 + 60 = 70.25.
        QCOMPARE(closed[u"end"_qs].toDouble(), 70.25);
    }

    void outageRoundTripKeepsMilliseconds()
    {
        // The 123 ms past the second and an end 61.001 s after the start both survive the round
        // trip. List order is kept too, with the open outage first.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'893'456'789'123);
        const QList<Outage> outages{{start.addSecs(3600), std::nullopt}, {start, start.addMSecs(61'001)}};
        QCOMPARE(Outage::decodeList(Outage::encodeList(outages)), outages);
        // An empty list decodes back to an empty list, not to a failure.
        QCOMPARE(Outage::decodeList(Outage::encodeList({})), QList<Outage>{});
    }

    void outageDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<Outage>>("expected");
        const QDateTime t0 = QDateTime(QDate(2025, 12, 24), QTime(18, 0, 0, 500), Qt::UTC);
        const QByteArray s0 = "788292000.5"; // t0 counted from 2001-01-01 UTC
        QTest::newRow("written elsewhere")
            << "[{\"start\":" + s0 + ",\"end\":788292060.5}]" << true << QList<Outage>{{t0, t0.addSecs(60)}};
        QTest::newRow("no end") << "[{\"start\":" + s0 + "}]" << true << QList<Outage>{{t0, std::nullopt}};
        // A missing end and an explicit null end both give an open outage.
        QTest::newRow("null end") << "[{\"start\":" + s0 + ",\"end\":null}]" << true
                                  << QList<Outage>{{t0, std::nullopt}};
        // Keys are matched exactly, so a capitalised Start is ignored along with unknown keys.
        QTest::newRow("other keys ignored")
            << "[{\"Start\":1,\"start\":" + s0 + ",\"x\":true}]" << true << QList<Outage>{{t0, std::nullopt}};
        // A bad element costs only itself.
        QTest::newRow("missing start")
            << "[{\"start\":" + s0 + "},{\"end\":5}]" << true << QList<Outage>{{t0, std::nullopt}};
        QTest::newRow("text start") << "[{\"start\":\"5\"},{\"start\":" + s0 + "}]" << true
                                    << QList<Outage>{{t0, std::nullopt}};
        // A text end drops the whole element instead of opening the outage, which leaves an empty
        // but valid list.
        QTest::newRow("text end") << "[{\"start\":" + s0 + ",\"end\":\"x\"}]" << true << QList<Outage>{};
        // A start too large to be a date drops only that element.
        QTest::newRow("absurd date") << "[{\"start\":1e300},{\"start\":" + s0 + ",\"end\":788292060.5}]"
                                     << true << QList<Outage>{{t0, t0.addSecs(60)}};
        QTest::newRow("element not an object")
            << "[5,{\"start\":" + s0 + "},null]" << true << QList<Outage>{{t0, std::nullopt}};
        // Only a JSON array is accepted. A top-level object, truncated JSON or empty bytes make
        // decodeList return no value.
        QTest::newRow("object, not a list") << "{\"start\":" + s0 + "}" << false << QList<Outage>{};
        QTest::newRow("not JSON") << QByteArray("[{\"start\":") << false << QList<Outage>{};
        QTest::newRow("empty bytes") << QByteArray() << false << QList<Outage>{};
    }
    void outageDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(QList<Outage>, expected);
        const std::optional<QList<Outage>> decoded = Outage::decodeList(json);
        // valid says whether decodeList returned a list; the contents are compared only when it
        // did.
        QCOMPARE(decoded.has_value(), valid);
        if (valid)
            QCOMPARE(*decoded, expected);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "TestRecords.moc"
