/*
 * Checks that text drawn in the menu's rows shows whole, with accents above capitals and
 * descenders below the line uncut. `showing` fills a model with one entry that carries the text in
 * a given place and builds the view for it. `picture` grabs that view at the menu's width, with or
 * without the text. `textShowsWhole` counts the pixel rows that differ between the two pictures.
 * It compares that count with the rows the text inks when drawn alone with nothing cut off. Other
 * slots save pictures for a person, check the whole menu in each tab across desktop font sizes,
 * and check that designed sizes scale with the font.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/DesktopFont.h"
#include "support/DrawnText.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/Look.h"
#include "ui/menu/ActiveCallRow.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/popup/CallPopupView.h"
#include "ui/tabs/CallRow.h"
#include "ui/tabs/NetworkTab.h"
#include "ui/tabs/PhoneTab.h"
#include "ui/tabs/SmartHomeTab.h"
#include "ui/widgets/ContentWindow.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Where a row kind shows the router's text: the data that puts `text` there, in a view.
enum class Place {
    callName,
    callDetails,
    hostName,
    hostAddress,
    messageCaller,
    newMessageCaller,
    messageDate,
    wlanName,
    wlanBand,
    smartName,
    smartProduct,
    activeCallName,
    activeCallOrigin,
    popupName,
    popupOrigin,
    sectionTitle,
};

// A view with the text in its place, and the name of the label that shows it: none where the
// row paints its text itself.
struct Showing
{
    // Owns the built view, which is destroyed with the `Showing`.
    std::unique_ptr<QWidget> view;
    // The object name of the `Text` child that shows the text; empty where the row paints it
    // itself.
    QString label{};
};

// Each helper below replaces one whole list in the model with a single entry, so the view holds
// just the row under test.
Showing showing(FritzModel& model, Place place, const QString& text)
{
    const auto call = [&model](const QString& name, const QString& number) {
        model.setRecentCalls({{.kind = CallEntry::Kind::Incoming, .name = name, .number = number}});
        // No label is named: call rows paint their text, so `picture` finds none and the test
        // blanks the text instead.
        return Showing{std::make_unique<PhoneTab>(model)};
    };
    const auto host = [&model](const QString& name, const QString& ip) {
        model.setHosts({{.mac = u"02:00:00:00:00:01"_s, .ip = ip, .name = name, .active = true}});
        return Showing{std::make_unique<NetworkTab>(model, [](const QString&) {})};
    };
    const auto message = [&model](const QString& name, const QString& date, const QString& label,
                                  bool isNew = false) {
        model.setTamMessages(
            {{.index = 0, .name = name, .number = {}, .date = date, .duration = u"1"_s, .isNew = isNew}});
        return Showing{std::make_unique<PhoneTab>(model), label};
    };
    const auto wlan = [&model](const QString& ssid, const QString& band, const QString& label) {
        model.setWlans({{.id = 1, .ssid = ssid, .enabled = true, .band = band}});
        return Showing{std::make_unique<NetworkTab>(model, [](const QString&) {}), label};
    };
    const auto smart = [&model](SmartDevice device, const QString& label) {
        model.setSmartDevices({device});
        return Showing{std::make_unique<SmartHomeTab>(model), label};
    };
    // An incoming call. The pop-up pulses while a call rings: it shows a connected one.
    const auto live = [&model](const std::optional<QString>& name, const QString& origin,
                               LiveCall::Phase phase) {
        // The number and start time are fixed, so only the text under test varies between
        // pictures.
        const LiveCall incoming{.id = u"1"_s,
                                .number = u"+43 1 5551234"_s,
                                .name = name,
                                .location = origin,
                                .phase = phase,
                                .start = QDateTime(QDate(2026, 3, 14), QTime(9, 7))};
        // The call is stored under its id, and that same id is then set as the active call.
        model.setLiveCalls({{incoming.id, incoming}});
        model.setActiveCallID(incoming.id);
    };
    // Wraps an `ActiveCallRow` in a plain widget; the layout is parented to that widget, and
    // adding the row to the layout makes it a child too.
    const auto menu = [&model] {
        auto view = std::make_unique<QWidget>();
        (new QVBoxLayout(view.get()))->addWidget(new ActiveCallRow(model));
        return view;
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
        return message(text, u"14.11.26 18:43"_s, {});
    case Place::newMessageCaller:
        return message(text, u"14.11.26 18:43"_s, u"caller"_s, true);
    case Place::messageDate:
        return message(u"Anna"_s, text, u"when"_s);
    case Place::wlanName:
        return wlan(text, u"2,4 GHz"_s, {});
    case Place::wlanBand:
        return wlan(u"Zuhause"_s, text, u"band"_s);
    case Place::smartName:
        return smart({.ain = u"1"_s, .name = text, .present = true, .temperature = 21.0}, {});
    case Place::smartProduct:
        return smart({.ain = u"1"_s, .name = u"Flur"_s, .product = text, .present = true}, u"measurements"_s);
    case Place::activeCallName:
        live(text, u"Ausland"_s, LiveCall::Phase::ringing());
        return {menu(), u"name"_s};
    case Place::activeCallOrigin:
        // The label shows more than the test text; `picture` reads the label's whole line, and
        // that line is what gets measured.
        live(u"Anna"_s, u"Ausland · "_s + text, LiveCall::Phase::ringing());
        return {menu(), u"status"_s};
    case Place::popupName:
        live(text, u"Ausland"_s, LiveCall::Phase::connected());
        return {std::make_unique<CallPopupView>(model), u"name"_s};
    case Place::popupOrigin:
        live(std::nullopt, text, LiveCall::Phase::connected());
        return {std::make_unique<CallPopupView>(model), u"detail"_s};
    case Place::sectionTitle:
        return {std::make_unique<Section2>(text), u"title"_s};
    }
    // Only reached for a value outside the enum.
    return {};
}

// The view, light, with `text` in its place, and the whole line that shows it where it is a
// label. `bare` leaves out that label and keeps its room.
struct Picture
{
    QImage image;
    QString line;
};

// The model is local, so the view is grabbed before both go out of scope at the return.
Picture picture(Place place, const QString& text, bool bare = false)
{
    FritzModel model;
    const Showing shown = showing(model, place, text);
    // The menu's content width gives each row the same room it has in the menu.
    shown.view->setFixedWidth(MenuView::contentWidth());
    QString line;
    // The label's full text is read before it may be hidden, so the caller can measure the whole
    // line it shows.
    if (!shown.label.isEmpty()) {
        auto* label = shown.view->findChild<Text*>(shown.label);
        line = label->text();
        QSizePolicy kept = label->sizePolicy();
        // Keeping the size when hidden stops the layout from closing up. The bare picture then
        // stays the same size, and every other pixel stays in place.
        kept.setRetainSizeWhenHidden(true);
        label->setSizePolicy(kept);
        label->setHidden(bare);
    }
    // Appearance 1, the light one, matching the file names `pictures` saves.
    return {ViewShots::grab(shown.view.get(), 1), line};
}

// The pixel rows in which the two pictures differ.
int rowsDiffering(const QImage& a, const QImage& b)
{
    // Each row counts once: the inner loop stops at the first differing pixel. Only the area both
    // images share is compared. For example, differences only in rows 3 and 4 give 2.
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
    // Three line heights tall and 20 px wider than the text, so nothing of the text can fall
    // outside the image.
    QImage whole(metrics.horizontalAdvance(text) + 20, 3 * metrics.height(), QImage::Format_ARGB32);
    whole.fill(paper);
    QPainter painter(&whole);
    painter.setFont(font);
    painter.setPen(ink);
    // The baseline is one line height plus the ascent down, leaving a full line of room above for
    // marks and below for descenders; x = 10 leaves room on the left.
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), text);
    painter.end();
    // A blank image of the same size and paper colour means every differing row is one the text
    // inked.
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
    // Runs once before any slot builds a widget or a model.
    void initTestCase()
    {
        Look::setUpApplication();
        FritzModel::sampleMode = true;
    }

    // Saves light and dark shots of every row kind for a person to inspect; the only automatic
    // check is that no label runs past the width.
    void pictures()
    {
        // For a person to look at: marked capitals and descenders in every kind of row.
        FritzModel model;
        model.setRecentCalls(
            {{.kind = CallEntry::Kind::Missed, .name = u"Élodie Åberg"_s, .number = u"+43 1 5551234"_s},
             {.kind = CallEntry::Kind::Incoming, .number = u"+43 1 5551234"_s},
             {.kind = CallEntry::Kind::Outgoing, .name = u"Ünal Gjøq"_s, .number = u"089 3318842"_s}});
        model.setTamMessages(
            {{.index = 0,
              .name = u"Öztürk Ägypten"_s,
              .date = u"Ü 14.11.26 18:43"_s,
              .duration = u"1"_s,
              .isNew = true},
             {.index = 1, .name = u"Élodie"_s, .date = u"Å 13.11.26 09:05"_s, .duration = u"2"_s}});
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
        model.setWlans(
            {{.id = 1, .ssid = u"Ämter-WLAN"_s, .enabled = true, .band = u"Österreich, 2,4 GHz"_s}});
        model.setSmartDevices(
            {{.ain = u"1"_s, .name = u"Öl-Thermometer"_s, .present = true, .temperature = 21.0},
             {.ain = u"2"_s,
              .name = u"Ånkel"_s,
              .product = u"Überwachung Äquator gjpqy"_s,
              .present = true}});
        const LiveCall incoming{.id = u"1"_s,
                                .number = u"+43 1 5551234"_s,
                                .name = u"Élodie Åberg"_s,
                                .location = u"Ausland · Österreich"_s,
                                .phase = LiveCall::Phase::connected(),
                                .start = QDateTime(QDate(2026, 3, 14), QTime(9, 7))};
        model.setLiveCalls({{incoming.id, incoming}});
        model.setActiveCallID(incoming.id);
        PhoneTab phone(model);
        NetworkTab network(model, [](const QString&) {});
        SmartHomeTab smart(model);
        QWidget call;
        auto* column = new QVBoxLayout(&call);
        column->addWidget(new ActiveCallRow(model));
        column->addWidget(new CallPopupView(model));
        const std::pair<QWidget*, QString> views[] = {
            {&phone, u"calls"_s}, {&network, u"devices"_s}, {&smart, u"smart-home"_s}, {&call, u"call"_s}};
        for (const auto& [view, name] : views) {
            view->setFixedWidth(342);
            // The last argument selects the appearance, as the file names show: 1 light, 2 dark.
            ViewShots::save(view, u"row-text-"_s + name + u"-light"_s, 1);
            ViewShots::save(view, u"row-text-"_s + name + u"-dark"_s, 2);
            // Every line of text ends within the view, none squeezed.
            QCOMPARE(partsBeyondTheWidth<QLabel>(view), QStringList());
        }
    }

    void textShowsWhole_data()
    {
        QTest::addColumn<int>("base"); // the pixel size of the desktop's font; 0: as it is
        QTest::addColumn<Place>("place");
        QTest::addColumn<Look::TextStyle>("style");
        QTest::addColumn<QFont::Weight>("weight");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<QString>("text");
        using Style = Look::TextStyle;
        using Tone = Look::Tone;
        const struct
        {
            const char* name;
            Place place;
            Style style;
            QFont::Weight weight;
            Tone tone;
        } places[] = {
            {"call, name", Place::callName, Style::Callout, QFont::Normal, Tone::Primary},
            {"call, details", Place::callDetails, Style::Caption, QFont::Normal, Tone::Secondary},
            {"device, name", Place::hostName, Style::Callout, QFont::Normal, Tone::Primary},
            {"device, address", Place::hostAddress, Style::Caption, QFont::Normal, Tone::Secondary},
            {"message, caller", Place::messageCaller, Style::Callout, QFont::Normal, Tone::Primary},
            {"new message, caller", Place::newMessageCaller, Style::Callout, QFont::DemiBold, Tone::Primary},
            {"message, date", Place::messageDate, Style::Caption, QFont::Normal, Tone::Secondary},
            {"WLAN, name", Place::wlanName, Style::Callout, QFont::Normal, Tone::Primary},
            {"WLAN, band", Place::wlanBand, Style::Caption, QFont::Normal, Tone::Secondary},
            {"smart home, name", Place::smartName, Style::Callout, QFont::Normal, Tone::Primary},
            {"smart home, product", Place::smartProduct, Style::Caption, QFont::Normal, Tone::Secondary},
            {"active call, name", Place::activeCallName, Style::Body, QFont::Bold, Tone::Primary},
            {"active call, origin", Place::activeCallOrigin, Style::Caption, QFont::Normal, Tone::Secondary},
            {"pop-up, name", Place::popupName, Style::Title3, QFont::Bold, Tone::Primary},
            {"pop-up, origin", Place::popupOrigin, Style::Callout, QFont::Normal, Tone::Secondary},
            {"section, title", Place::sectionTitle, Style::Caption2, QFont::DemiBold, Tone::Secondary},
        };
        // 10 font bases × 16 places × 3 texts give 480 rows; a row name carries the pixel size
        // only when the base is not 0.
        for (const int base : {0, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            for (const auto& p : places)
                for (const QString& text : {u"ÉÅÖ Österreich"_s, u"Ågot È"_s, u"gjpqy"_s})
                    QTest::addRow("%s: %s%s", p.name, qPrintable(text),
                                  base ? qPrintable(u", %1 px"_s.arg(base)) : "")
                        << base << p.place << p.style << p.weight << p.tone << text;
    }
    // The rows of pixels the text changes in the view are all those it inks when nothing cuts it.
    // A label's whole line counts, against the view without that label.
    void textShowsWhole()
    {
        QFETCH(int, base);
        QFETCH(Place, place);
        QFETCH(Look::TextStyle, style);
        QFETCH(QFont::Weight, weight);
        QFETCH(Look::Tone, tone);
        QFETCH(QString, text);
        // The returned object is held until the slot ends, so the desktop font stays at `base` for
        // every widget built here.
        const auto restore = desktopFontOf(base);
        // The font expected in this place: the style's font at the place's weight. It is used only
        // to count the rows the text inks on its own.
        QFont font = Look::font(style);
        font.setWeight(weight);
        const Picture shown = picture(place, text);
        // A null line means no label was named, so the row paints the text itself.
        const bool painted = shown.line.isNull();
        // A painted row is blanked by drawing a single space instead. A label is blanked by hiding
        // it while keeping its room. Either way only the text's own pixels change.
        const QImage blank = picture(place, painted ? u" "_s : text, !painted).image;
        // `rowsDiffering` compares only the shared area, so differing sizes would hide rows.
        QCOMPARE(shown.image.size(), blank.size());

        QWidget surface;
        // A widget with the light appearance gives the palette for the tone's colour, matching the
        // light pictures.
        Look::applyAppearance(&surface, 1);
        // The paper is what lies under the first pixel the text changes.
        QColor paper;
        // The scan runs top to bottom, left to right. The first differing pixel's colour in the
        // blank picture is the background the text sits on.
        for (int y = 0; y < blank.height() && !paper.isValid(); ++y)
            for (int x = 0; x < blank.width() && !paper.isValid(); ++x)
                if (shown.image.pixel(x, y) != blank.pixel(x, y))
                    paper = blank.pixelColor(x, y);
        // Fails where the text changes no pixel at all.
        QVERIFY(paper.isValid());
        // A text cut at the top or bottom changes fewer rows than it inks alone. For a label, its
        // whole line is measured, since it may show more than `text`.
        QCOMPARE(rowsDiffering(shown.image, blank),
                 rowsInked(painted ? text : shown.line, font, Look::color(tone, surface.palette()), paper));
    }

    // Every text of the menu shows whole, in each tab, with the sample data: none shortened with
    // "…", none cut by the edge of what draws it (a button, the tab bar, a list scrolled to its
    // top), none beyond the menu's edge, from a desktop font smaller than the design's to a large
    // one.
    void menuTextShowsWhole_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<MenuTab>("tab");
        // 9 font sizes, from 12 to 20 px, for every tab.
        for (int base = 12; base <= 20; ++base)
            for (const MenuTab tab : MenuTabs::allCases)
                QTest::addRow("%s, %d px", qPrintable(MenuTabs::rawValue(tab)), base) << base << tab;
    }
    void menuTextShowsWhole()
    {
        QFETCH(int, base);
        QFETCH(MenuTab, tab);
        const auto restore = desktopFontOf(base);
        FritzModel model;
        // Sample data, a ringing sample call, a connected monitor and a status message give the
        // menu those parts to draw too.
        SampleData::fill(model);
        SampleData::ringSampleCall(model);
        model.setMonitorState(CallMonitor::State::connected());
        model.setLastMessage(u"WLAN „Zuhause-Gast“: eingeschaltet"_s);
        // The tab is stored before the menu is built; the check after layout confirms the menu
        // opened on it.
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(tab));
        MenuView view(model, [](const QString&) {});
        view.show();
        // Sizes are only settled once the window is shown. The menu is then fixed at the size that
        // fits it, followed by a short wait.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ContentWindow::settle(view);
        view.setFixedSize(ContentWindow::fitting(view));
        QTest::qWait(20);
        QCOMPARE(MenuView::selectedTab(), tab);
        // Both checks' findings are joined, so a failure names every text that is shortened, cut
        // or beyond the edge.
        const QStringList cut = textsNotWhole(&view) + partsBeyondTheEdge(&view);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    }

    // At the design's body text and below, the menu and its rows keep the sizes they are designed
    // with; at a larger one they grow in the same proportion.
    void designedSizes_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QList<int>>("sizes"); // menu, call row, call list, smart row, stepper, device list
        // At 12 and 13 px the sizes are the same. At 15 and 20 px they are the 13 px sizes times
        // base / 13, rounded up: 40 × 15 / 13 = 46.15 gives 47, and 370 × 20 / 13 = 569.2 gives
        // 570.
        QTest::newRow("12 px") << 12 << QList<int>{370, 36, 220, 52, 40, 230};
        QTest::newRow("13 px") << 13 << QList<int>{370, 36, 220, 52, 40, 230};
        QTest::newRow("15 px") << 15 << QList<int>{427, 42, 254, 60, 47, 266};
        QTest::newRow("20 px") << 20 << QList<int>{570, 56, 339, 80, 62, 354};
    }
    void designedSizes()
    {
        QFETCH(int, base);
        QFETCH(QList<int>, sizes);
        const auto restore = desktopFontOf(base);
        FritzModel model;
        SampleData::fill(model);
        MenuView menu(model, [](const QString&) {});
        SmartHomeTab smart(model);
        NetworkTab network(model, [](const QString&) {});
        const auto* hosts = network.findChild<RowList*>(u"hosts"_s);
        // The ring reach at the top and bottom is taken off the host list's height, so only the
        // list itself is compared.
        const QMargins ring = hosts->ringReach();
        // The order matches the `sizes` column: menu, call row, call list, smart row, stepper,
        // device list.
        const QList<int> shown{menu.width(),
                               CallRow::pitch(),
                               PhoneTab::callListHeight(10),
                               SmartHomeTab::listHeight(1),
                               smart.findChild<Text*>(u"setting"_s)->width(),
                               hosts->height() - ring.top() - ring.bottom()};
        QCOMPARE(shown, sizes);
    }
};

QTEST_MAIN(TestRowText)
#include "TestRowText.moc"
