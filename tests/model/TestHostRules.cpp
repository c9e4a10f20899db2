/*
 * Exercises the pure host rules with no router and no settings. HostRules::read turns XML item
 * records into NetHost values, sort orders them for display, and review compares a fresh list with
 * the known MACs, the previous list and the watch set. Review returns the updated known set and
 * the notices the change earns. Each rule is checked through data-driven rows, and the rows are
 * the best record of its edge cases.
 */
#include "model/HostRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The interface is always left empty, and hosts are active unless told otherwise.
NetHost host(const QString& mac, const QString& name, bool active = true, const QString& ip = {},
             bool guest = false)
{
    return NetHost{.mac = mac, .ip = ip, .name = name, .active = active, .iface = {}, .guest = guest};
}

// Wraps the given fields in an Item element so the test can build a host-list document piece by
// piece.
QByteArray item(const QString& fields)
{
    return ("<Item>" + fields + "</Item>").toUtf8();
}

} // namespace

// The host list's display order and the notices a fresh list earns.
class TestHostRules : public QObject
{
    Q_OBJECT
private slots:
    void readsRecords()
    {
        // The first item sets every field; the second has only Active as "true" and Guest as "0",
        // and no MAC, IP or name.
        const auto doc =
            "<List>" +
            item(u"<MACAddress>AA</MACAddress><IPAddress>10.0.0.2</IPAddress><HostName>pc</HostName>"
                 u"<Active>1</Active><InterfaceType>Ethernet</InterfaceType>"
                 u"<X_AVM-DE_Guest>1</X_AVM-DE_Guest>"_s) +
            item(u"<Active>true</Active><X_AVM-DE_Guest>0</X_AVM-DE_Guest>"_s) + "</List>";
        // The records are taken from the Item elements and then turned into hosts in document
        // order.
        const auto hosts = HostRules::read(XMLRecords::parse(doc, u"Item"_s));
        QCOMPARE(hosts.size(), 2);
        // "1" in Active and Guest reads as true.
        QCOMPARE(hosts[0], (NetHost{u"AA"_s, u"10.0.0.2"_s, u"pc"_s, true, u"Ethernet"_s, true}));
        // Only "1" counts as set; a missing name reads "?".
        QCOMPARE(hosts[1], (NetHost{{}, {}, u"?"_s, false, {}, false}));
    }

    // The rules shown: active hosts first, then names compared lower-cased by code point after
    // canonical composition, and equal keys keep the router's order.
    void sorts_data()
    {
        QTest::addColumn<QList<NetHost>>("input");
        QTest::addColumn<QStringList>("order"); // by MAC

        // Activity outranks the name: the inactive "a" goes after the active "z".
        QTest::newRow("active first")
            << QList{host(u"1"_s, u"a"_s, false), host(u"2"_s, u"z"_s)} << QStringList{u"2"_s, u"1"_s};
        // Compared lower-cased, "alpha" comes before "beta" even though "B" is below "a" in raw
        // code points.
        QTest::newRow("lower-cased") << QList{host(u"1"_s, u"Beta"_s), host(u"2"_s, u"alpha"_s)}
                                     << QStringList{u"2"_s, u"1"_s};
        // All three names are equal once lower-cased, so the sort must be stable.
        QTest::newRow("ties keep router order")
            << QList{host(u"1"_s, u"Pc"_s), host(u"2"_s, u"pc"_s), host(u"3"_s, u"PC"_s)}
            << QStringList{u"1"_s, u"2"_s, u"3"_s};
        // '?' (U+003F) is below every letter, so unnamed hosts, shown as "?", come first.
        QTest::newRow("question mark before letters")
            << QList{host(u"1"_s, u"a"_s), host(u"2"_s, u"?"_s)} << QStringList{u"2"_s, u"1"_s};
        // By code point, not by locale: "é" (U+00E9) comes after "z".
        QTest::newRow("no collation")
            << QList{host(u"1"_s, u"élan"_s), host(u"2"_s, u"zebra"_s)} << QStringList{u"2"_s, u"1"_s};
        // A decomposed "é" compares like the composed one.
        QTest::newRow("canonical equivalence")
            << QList{host(u"1"_s, u"e\u0301b"_s), host(u"2"_s, u"\u00e9a"_s)} << QStringList{u"2"_s, u"1"_s};
        // U+1F600 (beyond the basic plane) sorts after U+FF21, unlike in UTF-16 order.
        QTest::newRow("code points beyond the basic plane")
            << QList{host(u"1"_s, u"\U0001F600"_s), host(u"2"_s, u"\uFF41"_s)} << QStringList{u"2"_s, u"1"_s};
    }
    void sorts()
    {
        QFETCH(QList<NetHost>, input);
        QFETCH(QStringList, order);
        // Sorts the list in place.
        HostRules::sort(input);
        QStringList macs;
        for (const auto& h : input)
            macs << h.mac;
        QCOMPARE(macs, order);
    }

    // Inputs: the new hosts, the known MACs, whether new devices are announced, the previous list
    // and the watched MACs; outputs: the known set afterwards and the expected notices in order.
    void reviews_data()
    {
        QTest::addColumn<QList<NetHost>>("hosts");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<bool>("announceNew");
        QTest::addColumn<QList<NetHost>>("previous");
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QStringList>("knownAfter");
        QTest::addColumn<QList<Notice>>("notices");

        // An active host with an address, reused by several rows.
        const auto pc = host(u"AA"_s, u"pc"_s, true, u"10.0.0.2"_s);
        // An empty known set means a first read: every MAC is recorded and nothing is announced.
        QTest::newRow("first read records silently")
            << QList{pc, host(u"BB"_s, u"tv"_s)} << QStringList{} << true << QList<NetHost>{} << QStringList{}
            << QStringList{u"AA"_s, u"BB"_s} << QList<Notice>{};
        // With a non-empty known set AA is new; the notice id is "newdev-" plus the MAC, and the
        // body is name · IP.
        QTest::newRow("new device with its address")
            << QList{pc} << QStringList{u"ZZ"_s} << true << QList<NetHost>{} << QStringList{}
            << QStringList{u"AA"_s, u"ZZ"_s}
            << QList{Notice{u"newdev-AA"_s, u"Neues Gerät im Heimnetz"_s, u"pc · 10.0.0.2"_s}};
        // Without an IP the body shows the MAC, and a guest gets "(Gastnetz)" appended.
        QTest::newRow("guest without address shows its MAC")
            << QList{host(u"AA"_s, u"phone"_s, true, {}, true)} << QStringList{u"ZZ"_s} << true
            << QList<NetHost>{} << QStringList{} << QStringList{u"AA"_s, u"ZZ"_s}
            << QList{Notice{u"newdev-AA"_s, u"Neues Gerät im Heimnetz"_s, u"phone · AA (Gastnetz)"_s}};
        // An empty name, built directly and not through read, so no "?", leaves only the IP with
        // no " · " before it.
        QTest::newRow("new device without a name: no separator")
            << QList{host(u"AA"_s, {}, true, u"10.0.0.2"_s)} << QStringList{u"ZZ"_s} << true
            << QList<NetHost>{} << QStringList{} << QStringList{u"AA"_s, u"ZZ"_s}
            << QList{Notice{u"newdev-AA"_s, u"Neues Gerät im Heimnetz"_s, u"10.0.0.2"_s}};
        // A 300-character name is cut to 63 characters plus an ellipsis before " · " and the IP.
        QTest::newRow("new device with a name too long for a notice")
            << QList{host(u"AA"_s, QString(300, u'x'), true, u"10.0.0.2"_s)} << QStringList{u"ZZ"_s} << true
            << QList<NetHost>{} << QStringList{} << QStringList{u"AA"_s, u"ZZ"_s}
            << QList{Notice{u"newdev-AA"_s, u"Neues Gerät im Heimnetz"_s,
                            QString(63, u'x') + u"… · 10.0.0.2"_s}};
        // With announcing off, the new MAC is still added to the known set.
        QTest::newRow("setting off still records")
            << QList{pc} << QStringList{u"ZZ"_s} << false << QList<NetHost>{} << QStringList{}
            << QStringList{u"AA"_s, u"ZZ"_s} << QList<Notice>{};
        // An empty MAC is neither added nor announced.
        QTest::newRow("host without MAC is never recorded")
            << QList{host({}, u"x"_s, true, u"10.0.0.9"_s)} << QStringList{u"ZZ"_s} << true
            << QList<NetHost>{} << QStringList{} << QStringList{u"ZZ"_s} << QList<Notice>{};
        // Two entries with one new MAC give a single notice, named after the first entry.
        QTest::newRow("same new MAC twice: first in order announced")
            << QList{host(u"AA"_s, u"one"_s), host(u"AA"_s, u"two"_s)} << QStringList{u"ZZ"_s} << true
            << QList<NetHost>{} << QStringList{} << QStringList{u"AA"_s, u"ZZ"_s}
            << QList{Notice{u"newdev-AA"_s, u"Neues Gerät im Heimnetz"_s, u"one · AA"_s}};
        // Inactive before and active now, while watched, gives a presence notice with id
        // "presence-" plus the MAC and the IP as body.
        QTest::newRow("watched host arrives")
            << QList{pc} << QStringList{u"AA"_s} << true << QList{host(u"AA"_s, u"pc"_s, false)}
            << QStringList{u"AA"_s} << QStringList{u"AA"_s}
            << QList{Notice{u"presence-AA"_s, u"🏠 pc ist im Netz"_s, u"10.0.0.2"_s}};
        // The leaving host has no IP here, so the body is empty.
        QTest::newRow("watched host leaves")
            << QList{host(u"AA"_s, u"pc"_s, false)} << QStringList{u"AA"_s} << true << QList{pc}
            << QStringList{u"AA"_s} << QStringList{u"AA"_s}
            << QList{Notice{u"presence-AA"_s, u"👋 pc hat das Netz verlassen"_s, u""_s}};
        // The same change for an unwatched MAC earns no notice.
        QTest::newRow("unwatched host changes silently")
            << QList{pc} << QStringList{u"AA"_s} << true << QList{host(u"AA"_s, u"pc"_s, false)}
            << QStringList{} << QStringList{u"AA"_s} << QList<Notice>{};
        QTest::newRow("watched host unchanged")
            << QList{pc} << QStringList{u"AA"_s} << true << QList{pc} << QStringList{u"AA"_s}
            << QStringList{u"AA"_s} << QList<Notice>{};
        // A watched host with no previous entry has no earlier state to compare, so no presence
        // notice; it is already known, so it is not new either.
        QTest::newRow("watched host missing before")
            << QList{pc} << QStringList{u"AA"_s} << true << QList{host(u"BB"_s, u"tv"_s)}
            << QStringList{u"AA"_s} << QStringList{u"AA"_s} << QList<Notice>{};
        // The first of two previous entries with one MAC gives the earlier state.
        QTest::newRow("duplicate MAC before: first wins")
            << QList{pc} << QStringList{u"AA"_s} << true
            << QList{host(u"AA"_s, u"pc"_s, false), host(u"AA"_s, u"pc"_s, true)} << QStringList{u"AA"_s}
            << QStringList{u"AA"_s} << QList{Notice{u"presence-AA"_s, u"🏠 pc ist im Netz"_s, u"10.0.0.2"_s}};
        // An empty list earns nothing, not even a departure for the watched pc that was there
        // before.
        QTest::newRow("empty list: nothing")
            << QList<NetHost>{} << QStringList{u"AA"_s} << true << QList{pc} << QStringList{u"AA"_s}
            << QStringList{u"AA"_s} << QList<Notice>{};
    }
    void reviews()
    {
        QFETCH(QList<NetHost>, hosts);
        QFETCH(QStringList, known);
        QFETCH(bool, announceNew);
        QFETCH(QList<NetHost>, previous);
        QFETCH(QStringList, watched);
        QFETCH(QStringList, knownAfter);
        QFETCH(QList<Notice>, notices);
        // Known and watched are given as sets, so the row's list order does not matter for them.
        const auto result = HostRules::review(hosts, QSet<QString>(known.cbegin(), known.cend()), announceNew,
                                              previous, QSet<QString>(watched.cbegin(), watched.cend()));
        QCOMPARE(result.known, QSet<QString>(knownAfter.cbegin(), knownAfter.cend()));
        QCOMPARE(result.notices, notices);
    }
};

// No GUI application is needed for these rules.
QTEST_GUILESS_MAIN(TestHostRules)
#include "TestHostRules.moc"
