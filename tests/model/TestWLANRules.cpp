/*
 * Checks the WLANRules helpers on their own: turning a frequency value or a service number into a
 * band label, building a WLANInfo from a map of router reply values, escaping SSID and passphrase
 * into a WIFI: join payload, and drawing that payload as a QR image. Guest detection in WLANInfo
 * depends only on the service's position among all services. The drawn image is read back through
 * QRReader after it is padded with white, so the drawing test proves that the image decodes to the
 * same bytes.
 */
#include "model/WLANRules.h"
#include "support/QRReader.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads a QR code back the way a phone camera would: on a white margin.
QByteArray decode(const QImage& code)
{
    // 48 pixels of white on every side; the reader is given only this padded page, not the bare
    // image.
    const int margin = 48;
    QImage page(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    // The QPainter is a temporary, so its painting ends before the page is read.
    QPainter(&page).drawImage(margin, margin, code);
    return QRReader::read(page);
}

} // namespace

// Band labels, guest detection and the join code.
class TestWLANRules : public QObject
{
    Q_OBJECT
private slots:
    void labelsBands_data()
    {
        QTest::addColumn<std::optional<QString>>("frequency");
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("label");
        // When a frequency is given it decides the label, whatever the service number.
        QTest::newRow("2400") << std::optional(u"2400"_s) << 2 << u"2,4 GHz"_s;
        QTest::newRow("5000") << std::optional(u"5000"_s) << 1 << u"5 GHz"_s;
        QTest::newRow("6000") << std::optional(u"6000"_s) << 1 << u"6 GHz"_s;
        // A value outside the known bands comes back unchanged.
        QTest::newRow("unknown value unchanged") << std::optional(u"60000"_s) << 1 << u"60000"_s;
        QTest::newRow("missing, service 1") << std::optional<QString>() << 1 << u"2,4 GHz"_s;
        QTest::newRow("missing, service 2") << std::optional<QString>() << 2 << u"5 GHz"_s;
        QTest::newRow("missing, service 3") << std::optional<QString>() << 3 << u"6 GHz"_s;
        // With no frequency, services 1, 2 and 3 map to 2,4, 5 and 6 GHz, and any other service to
        // an empty label.
        QTest::newRow("missing, service 4") << std::optional<QString>() << 4 << u""_s;
    }
    void labelsBands()
    {
        QFETCH(std::optional<QString>, frequency);
        QFETCH(int, service);
        QFETCH(QString, label);
        QCOMPARE(WLANRules::bandLabel(frequency, service), label);
    }

    void readsInfo_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("band");
        // In these cases the last service is the guest access when there are three or five
        // services, but with two services the last one is still a band.
        QTest::newRow("last of three is the guest access") << 3 << 3 << true << u"Gastzugang"_s;
        QTest::newRow("last of two is a band") << 2 << 2 << false << u"5 GHz"_s;
        QTest::newRow("last of five is the guest access") << 5 << 5 << true << u"Gastzugang"_s;
        // A service that is not last takes its band from the map's 5000.
        QTest::newRow("first of five") << 1 << 5 << false << u"5 GHz"_s;
    }
    void readsInfo()
    {
        QFETCH(int, service);
        QFETCH(int, count);
        QFETCH(bool, guest);
        QFETCH(QString, band);
        const XMLLeaves::Map info{
            {u"NewSSID"_s, u"Home"_s}, {u"NewEnable"_s, u"1"_s}, {u"NewX_AVM-DE_FrequencyBand"_s, u"5000"_s}};
        QCOMPARE(WLANRules::fromInfo(info, service, count),
                 (WLANInfo{service, u"Home"_s, true, band, guest}));
    }

    void readsSparseInfo()
    {
        // With only NewEnable present, the value "true" is not read as enabled, the SSID stays
        // empty, and the band comes from service 2.
        QCOMPARE(WLANRules::fromInfo({{u"NewEnable"_s, u"true"_s}}, 2, 2),
                 (WLANInfo{2, u""_s, false, u"5 GHz"_s}));
    }

    void buildsJoinCode_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("beacon");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("password");
        QTest::newRow("protected") << u"Home Net 5"_s << u"11i"_s << u"secret 42"_s
                                   << u"WIFI:T:WPA;S:Home Net 5;P:secret 42;;"_s << u"secret 42"_s;
        // Backslash, semicolon, comma, colon and double quote each get a backslash in both fields,
        // while the returned password keeps the raw text.
        QTest::newRow("semicolon in SSID, colon in passphrase")
            << u"a;b"_s << u"WPAand11i"_s << u"x:y"_s << u"WIFI:T:WPA;S:a\\;b;P:x\\:y;;"_s << u"x:y"_s;
        QTest::newRow("all special characters")
            << u"\\;,:\""_s << u"11i"_s << u"p\\,\""_s << u"WIFI:T:WPA;S:\\\\\\;\\,\\:\\\";P:p\\\\\\,\\\";;"_s
            << u"p\\,\""_s;
        // An open network drops the P field and reports an empty password.
        QTest::newRow("beacon None is open despite a passphrase")
            << u"Cafe"_s << u"None"_s << u"ignored"_s << u"WIFI:T:nopass;S:Cafe;;"_s << u""_s;
        QTest::newRow("empty passphrase is open")
            << u"Cafe"_s << u"11i"_s << u""_s << u"WIFI:T:nopass;S:Cafe;;"_s << u""_s;
        // An empty beacon with a passphrase still counts as protected, and non-ASCII characters
        // are not escaped.
        QTest::newRow("umlauts pass unchanged")
            << u"Büro"_s << u""_s << u"größer"_s << u"WIFI:T:WPA;S:Büro;P:größer;;"_s << u"größer"_s;
    }
    void buildsJoinCode()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, beacon);
        QFETCH(QString, passphrase);
        QFETCH(QString, payload);
        QFETCH(QString, password);
        const auto code = WLANRules::joinCode(ssid, beacon, passphrase);
        QCOMPARE(code.payload, payload);
        QCOMPARE(code.password, password);
    }

    void drawsReadableCode()
    {
        // The escaped semicolon and the two-byte umlaut make 32 UTF-8 bytes.
        const auto payload = u"WIFI:T:WPA;S:Büro\\;1;P:geheim;;"_s.toUtf8();
        const auto image = WLANRules::qrImage(payload);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // Each module is drawn 12 pixels wide, so the side is a whole multiple of 12.
        QCOMPARE(image.width() % 12, 0);
        // 32 bytes need version 3 (29 modules) at level M; level L would fit them into version 2.
        QCOMPARE(image.width(), 29 * 12);
        // The bytes read back must equal the UTF-8 payload exactly.
        QCOMPARE(decode(image), payload);
    }

    // 3000 bytes are more than the code can hold, and a null image is how qrImage reports the
    // refusal.
    void refusesPayloadBeyondCapacity() { QVERIFY(WLANRules::qrImage(QByteArray(3000, 'x')).isNull()); }
};

QTEST_GUILESS_MAIN(TestWLANRules)
#include "TestWLANRules.moc"
