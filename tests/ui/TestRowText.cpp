#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/tabs/NetworkTab.h"
#include "ui/tabs/PhoneTab.h"
#include "ui/tabs/SmartHomeTab.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where a row kind shows the router's text: the data that puts `text` there, in a tab.
enum class Place { callName, callDetails, hostName, hostAddress, messageCaller, wlanName, smartName };

std::unique_ptr<QWidget> tabShowing(FritzModel& model, Place place, const QString& text)
{
    const auto call = [&model](const QString& name, const QString& number) {
        model.setRecentCalls({{.kind = CallEntry::Kind::Incoming, .name = name, .number = number}});
        return std::make_unique<PhoneTab>(model);
    };
    const auto host = [&model](const QString& name, const QString& ip) {
        model.setHosts({{.mac = u"02:00:00:00:00:01"_s, .ip = ip, .name = name, .active = true}});
        return std::make_unique<NetworkTab>(model, [](const QString&) {});
    };
    switch (place) {
    case Place::callName:
        return call(text, {});
    case Place::callDetails:
        return call(u"Anna"_s, text);
    case Place::hostName:
        return host(text, u"10.0.0.2"_s);
    case Place::hostAddress:
        return host(u"NAS"_s, text);
    case Place::messageCaller:
        model.setTamMessages({{.index = 0, .name = text, .number = {}, .date = u"14.11.26 18:43"_s}});
        return std::make_unique<PhoneTab>(model);
    case Place::wlanName:
        model.setWlans({{.id = 1, .ssid = text, .enabled = true, .band = u"2,4 GHz"_s}});
        return std::make_unique<NetworkTab>(model, [](const QString&) {});
    case Place::smartName:
        model.setSmartDevices({{.ain = u"1"_s, .name = text, .present = true, .temperature = 21.0}});
        return std::make_unique<SmartHomeTab>(model);
    }
    return {};
}

// The tab, light, with `text` in its place.
QImage picture(Place place, const QString& text)
{
    FritzModel model;
    const std::unique_ptr<QWidget> tab = tabShowing(model, place, text);
    tab->setFixedWidth(342);
    return ViewShots::grab(tab.get(), 1);
}

// The pixel rows in which the two pictures differ.
int rowsDiffering(const QImage& a, const QImage& b)
{
    int rows = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++rows;
                break;
            }
    return rows;
}

// The pixel rows `text` inks in `font`, drawn in `ink` on `paper` with nothing cut off.
int rowsInked(const QString& text, const QFont& font, QColor ink, QColor paper)
{
    const QFontMetrics metrics(font);
    QImage whole(metrics.horizontalAdvance(text) + 20, 3 * metrics.height(), QImage::Format_ARGB32);
    whole.fill(paper);
    QPainter painter(&whole);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), text);
    painter.end();
    QImage blank(whole.size(), whole.format());
    blank.fill(paper);
    return rowsDiffering(whole, blank);
}

} // namespace

// Text that rows draw shows whole: the marks above capitals and the parts below the line.
class TestRowText : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        FritzModel::sampleMode = true;
    }

    void pictures()
    {
        // For a person to look at: marked capitals and descenders in the drawn rows.
        FritzModel model;
        model.setRecentCalls(
            {{.kind = CallEntry::Kind::Missed, .name = u"Élodie Åberg"_s, .number = u"+43 1 5551234"_s},
             {.kind = CallEntry::Kind::Incoming, .number = u"+43 1 5551234"_s},
             {.kind = CallEntry::Kind::Outgoing, .name = u"Ünal Gjøq"_s, .number = u"089 3318842"_s}});
        model.setHosts({{.mac = u"02:00:00:00:00:01"_s,
                         .ip = u"10.0.0.2"_s,
                         .name = u"Ölheizung-Äußeres"_s,
                         .active = true},
                        {.mac = u"02:00:00:00:00:02"_s,
                         .ip = u"10.0.0.3"_s,
                         .name = u"Ågot's pjqy"_s,
                         .active = true,
                         .iface = u"802.11"_s,
                         .guest = true}});
        PhoneTab phone(model);
        NetworkTab network(model, [](const QString&) {});
        for (QWidget* tab : {static_cast<QWidget*>(&phone), static_cast<QWidget*>(&network)})
            tab->setFixedWidth(342);
        ViewShots::save(&phone, u"row-text-calls-light"_s, 1);
        ViewShots::save(&phone, u"row-text-calls-dark"_s, 2);
        ViewShots::save(&network, u"row-text-devices-light"_s, 1);
        ViewShots::save(&network, u"row-text-devices-dark"_s, 2);
    }

    void textShowsWhole_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<Look::TextStyle>("style");
        QTest::addColumn<Look::Tone>("tone");
        const struct
        {
            const char* name;
            Place place;
            Look::TextStyle style;
            Look::Tone tone;
        } places[] = {
            {"call, name", Place::callName, Look::TextStyle::Callout, Look::Tone::Primary},
            {"call, details", Place::callDetails, Look::TextStyle::Caption, Look::Tone::Secondary},
            {"device, name", Place::hostName, Look::TextStyle::Callout, Look::Tone::Primary},
            {"device, address", Place::hostAddress, Look::TextStyle::Caption, Look::Tone::Secondary},
            {"message, caller", Place::messageCaller, Look::TextStyle::Callout, Look::Tone::Primary},
            {"WLAN, name", Place::wlanName, Look::TextStyle::Callout, Look::Tone::Primary},
            {"smart home, name", Place::smartName, Look::TextStyle::Callout, Look::Tone::Primary},
        };
        QTest::addColumn<QString>("text");
        for (const auto& p : places)
            for (const QString& text : {u"ÉÅÖ Österreich"_s, u"Ågot È"_s, u"gjpqy"_s})
                QTest::addRow("%s: %s", p.name, qPrintable(text)) << p.place << p.style << p.tone << text;
    }
    // The rows of pixels the text changes in the tab are all those it inks when nothing cuts it.
    void textShowsWhole()
    {
        QFETCH(Place, place);
        QFETCH(Look::TextStyle, style);
        QFETCH(Look::Tone, tone);
        QFETCH(QString, text);
        const QImage shown = picture(place, text);
        const QImage blank = picture(place, u" "_s);
        QCOMPARE(shown.size(), blank.size());

        QWidget surface;
        Look::applyAppearance(&surface, 1);
        const QColor paper = surface.palette().color(QPalette::Window);
        QCOMPARE(blank.pixelColor(0, blank.height() - 1), paper);
        QCOMPARE(rowsDiffering(shown, blank),
                 rowsInked(text, Look::font(style), Look::color(tone, surface.palette()), paper));
    }
};

QTEST_MAIN(TestRowText)
#include "TestRowText.moc"
