/*
 * Checks the shared look of the widgets: tone colours against the light and dark window palettes,
 * how opacity values are worded and clamped, how design sizes scale with the desktop font, how
 * appearance modes set a window's palette and reach its open pop-ups, and how view refreshes are
 * merged. Most checks are data-driven: each `_data` slot adds rows, and the slot of the same name
 * fetches one row per run. The local contrast function turns colour pairs into ratios for the
 * readability checks. initTestCase sets up the application's look once, before any slot uses Look.
 */
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/DesignSize.h"
#include "ui/look/Look.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Contrast of two colours by the WCAG formula; `front` may be translucent over `back`.
double contrast(QColor front, const QColor& back)
{
    // Blends front over back by front's alpha first, so a translucent colour is judged as it is
    // seen; white at alpha 0.5 over black becomes grey 0.5 in each channel.
    const double a = front.alphaF();
    front = QColor::fromRgbF(float(front.redF() * a + back.redF() * (1 - a)),
                             float(front.greenF() * a + back.greenF() * (1 - a)),
                             float(front.blueF() * a + back.blueF() * (1 - a)));
    // Relative luminance: each gamma-encoded channel is made linear and then weighted, green most
    // and blue least, giving 0 for black and 1 for white.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            // The linear part below the threshold avoids the power curve's steep start near zero;
            // white grey 0.5 maps to about 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // The order of the two colours does not matter, because the lighter luminance goes on top. The
    // 0.05 added to both keeps black from dividing by zero: black on white gives 1.05 / 0.05 = 21,
    // the highest ratio, and equal colours give 1.
    const double l1 = luminance(front), l2 = luminance(back);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

} // namespace

// Each private slot is a test case, run in declaration order by the Qt test runner that QTEST_MAIN
// creates below.
class TestLook : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    // Runs once before all cases, so every palette, font and widget below is built with the
    // application's look in place.
    void initTestCase() { Look::setUpApplication(); }

    // Named colours stay readable on our light and dark windows: text needs 4.5, symbols 3.
    void tonesAreReadable_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<double>("least");
        using T = Look::Tone;
        // Appearance 1 is checked against the light palette and 2 against the dark one, giving
        // eleven rows for each and twenty-two in all.
        for (const int appearance : {1, 2}) {
            const char* side = appearance == 1 ? "light" : "dark";
            // Tertiary, accent and yellow are held to the 3.0 bound for symbols; all other tones
            // are held to 4.5 for text.
            for (const auto& [tone, name, least] : {std::tuple{T::Primary, "primary", 4.5},
                                                    {T::Secondary, "secondary", 4.5},
                                                    {T::Tertiary, "tertiary", 3.0},
                                                    {T::Accent, "accent", 3.0},
                                                    {T::Blue, "blue", 4.5},
                                                    {T::Green, "green", 4.5},
                                                    {T::Red, "red", 4.5},
                                                    {T::Orange, "orange", 4.5},
                                                    {T::Yellow, "yellow", 3.0},
                                                    {T::Indigo, "indigo", 4.5},
                                                    {T::Gray, "gray", 4.5}})
                QTest::addRow("%s %s", name, side) << appearance << tone << least;
        }
    }
    void tonesAreReadable()
    {
        QFETCH(int, appearance);
        QFETCH(Look::Tone, tone);
        QFETCH(double, least);
        // Both palettes come straight from Look rather than from a window, so the check does not
        // depend on the desktop's own palette.
        const QPalette palette = appearance == 1 ? Look::lightPalette() : Look::darkPalette();
        const QColor window = palette.color(QPalette::Window);
        // On failure the measured ratio is printed, which shows how far the tone falls short.
        QVERIFY2(contrast(Look::color(tone, palette), window) >= least,
                 qPrintable(QString::number(contrast(Look::color(tone, palette), window))));
    }

    // Rows fix how an opacity is worded. Percentages are cut down, not rounded, so 0.9899 shows 98
    // %. From 0.99 upward the word for opaque shows. A value that is not a number, or lies far
    // beyond any integer, shows a dash.
    void opacityLabel_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QString>("label");
        QTest::newRow("default") << 0.65 << u"65 %"_s;
        QTest::newRow("0.99 is opaque") << 0.99 << u"deckend"_s;
        QTest::newRow("just below") << 0.9899 << u"98 %"_s;
        QTest::newRow("0.989") << 0.989 << u"98 %"_s;
        QTest::newRow("tiny") << 0.005 << u"0 %"_s;
        QTest::newRow("zero") << 0.0 << u"0 %"_s;
        QTest::newRow("one") << 1.0 << u"deckend"_s;
        QTest::newRow("not a number") << qQNaN() << u"–"_s;
        QTest::newRow("beyond any integer") << -1e300 << u"–"_s;
    }
    void opacityLabel()
    {
        QFETCH(double, opacity);
        QFETCH(QString, label);
        QCOMPARE(Look::opacityLabel(opacity), label);
    }

    // Stored opacities are clamped to 0 to 1. NaN and infinity fall back to Look::defaultOpacity
    // instead, so a stored infinity does not become fully opaque.
    void boundedOpacity_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("bounded");
        QTest::newRow("within") << 0.3 << 0.3;
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
        QTest::newRow("not a number") << qQNaN() << Look::defaultOpacity;
        QTest::newRow("infinite") << qInf() << Look::defaultOpacity;
    }
    void boundedOpacity()
    {
        QFETCH(double, stored);
        QFETCH(double, bounded);
        QCOMPARE(Look::boundedOpacity(stored), bounded);
    }

    // Sizes of the design grow with a desktop font larger than its 13 pixels, in proportion and
    // rounded up, and stay at 13 pixels and below.
    void designSizes_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scaled");
        // A body font of 13 pixels or less leaves sizes unchanged. Above that, a size grows by
        // body / 13 and is rounded up: 370 at 15 pixels is 5550 / 13 = 426.9, hence 427, and at 26
        // pixels it doubles to 740.
        QTest::newRow("smaller font") << 12 << 370 << 370;
        QTest::newRow("design's font") << 13 << 370 << 370;
        QTest::newRow("15 px") << 15 << 370 << 427;
        QTest::newRow("twice") << 26 << 370 << 740;
        // 13 at 15 pixels is exactly 15, so rounding up adds nothing to a whole result; a size of
        // zero stays zero at any font.
        QTest::newRow("a whole result") << 15 << 13 << 15;
        QTest::newRow("nothing") << 20 << 0 << 0;
    }
    void designSizes()
    {
        QFETCH(int, body);
        QFETCH(int, size);
        QFETCH(int, scaled);
        QCOMPARE(DesignSize::scaled(size, body), scaled);
    }

    void appearanceModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ownPalette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system") << 0 << false << false;
        QTest::newRow("light") << 1 << true << false;
        QTest::newRow("dark") << 2 << true << true;
        QTest::newRow("unknown number") << 7 << false << false;
        QTest::newRow("negative") << -1 << false << false;
    }
    void appearanceModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, ownPalette);
        QFETCH(bool, dark);
        QWidget window;
        // The window is made dark first, so each mode must also undo an earlier palette, not just
        // set one on a fresh window.
        Look::applyAppearance(&window, 2);
        Look::applyAppearance(&window, mode); // from dark to the mode asked for
        // Only light (1) and dark (2) give the window a palette of its own. System (0), unknown
        // numbers and negatives leave it none, and for those the rows expect no dark palette.
        QCOMPARE(window.testAttribute(Qt::WA_SetPalette), ownPalette);
        QCOMPARE(Look::isDark(window.palette()), dark);
    }

    // Pop-ups opened from a window (a row's context menu, a picker's list) take its appearance,
    // also when it changes while they are open.
    void popupsFollowTheirWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("dark, then light") << 2;
        QTest::newRow("light, then dark") << 1;
    }
    void popupsFollowTheirWindow()
    {
        QFETCH(int, mode);
        // Each row starts in one appearance and later switches to the other, so both directions of
        // change are covered.
        const bool dark = mode == 2;
        QWidget window;
        Look::applyAppearance(&window, mode);
        auto* picker = new QComboBox(&window);
        picker->addItems({u"Wohnzimmer"_s, u"Küche"_s});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* menu = new QMenu(&window);
        menu->addAction(u"Kopieren"_s);
        // The menu opens at the window's top-left corner in screen coordinates and is waited for
        // until shown, so its palette is read from a live pop-up.
        menu->popup(window.mapToGlobal(QPoint()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        picker->showPopup();
        // Three widgets are checked: the menu, the top-level window that holds the picker's list,
        // and the list view inside it, because the palette of either one could differ.
        const QList<QWidget*> popups{menu, picker->view()->window(), picker->view()};
        // Ensures the list really opened in a window of its own; otherwise it would match the
        // window's palette trivially.
        QVERIFY(popups[1] != &window);
        for (QWidget* popup : popups)
            QCOMPARE(Look::isDark(popup->palette()), dark);

        // Switches the appearance while both pop-ups are still open; each must follow without
        // being reopened.
        Look::applyAppearance(&window, dark ? 1 : 2);
        for (QWidget* popup : popups)
            QCOMPARE(Look::isDark(popup->palette()), !dark);
        picker->hidePopup();
        menu->close();
    }

    // An empty check box ("Nur aktive") stands out from a dark window as a control's edge should.
    void emptyCheckBoxShowsOnADarkWindow()
    {
        QWidget window;
        Look::applyAppearance(&window, 2);
        auto* box = new QCheckBox(u"Nur aktive"_s, &window);
        // Sized first, so the indicator rectangle and the grabbed image agree on the box's
        // geometry.
        box->adjustSize();
        QStyleOptionButton option;
        option.initFrom(box);
        // The indicator's rectangle comes from the box's style, using an option built from the
        // box, so only the square is scanned and the label text is not.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab().toImage();
        const QColor back = window.palette().color(QPalette::Window);
        // The strongest contrast of any indicator pixel against the window colour decides. One
        // clear edge pixel is enough, while a box that does not show at all stays near 1.
        double strongest = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                strongest = std::max(strongest, contrast(image.pixelColor(x, y), back));
        // 3.0 is the same bound applied to symbol tones above.
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }

    void textIsPlainAndFollowsTheSurface()
    {
        QWidget window;
        // The text contains link markup, which must come out as plain text and never as a live
        // link.
        auto* text = new Text(u"<a href=\"https://example.org\">x</a>"_s, Look::TextStyle::Callout,
                              Look::Tone::Secondary, &window);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        Look::applyAppearance(&window, 1);
        const QColor onLight = text->palette().color(QPalette::WindowText);
        Look::applyAppearance(&window, 2);
        const QColor onDark = text->palette().color(QPalette::WindowText);
        // Lightness below 0.5 on light and above 0.5 on dark shows that the text colour follows
        // each change of appearance, rather than being fixed when the Text is built.
        QVERIFY(onLight.lightnessF() < 0.5);
        QVERIFY(onDark.lightnessF() > 0.5);
    }

    void refreshIsCoalescedAndWaitsWhileHidden()
    {
        QWidget view;
        int runs = 0;
        // The callback only counts runs, so every count below is the number of refreshes
        // performed.
        auto* refresh = new ViewRefresh(&view, [&runs] { ++runs; });
        refresh->schedule(); // hidden: nothing runs
        QTest::qWait(10);
        QCOMPARE(runs, 0);
        view.show();
        QCOMPARE(runs, 1); // shown with stale state: refreshed before the first paint
        // Five requests in a row while the view is shown: none runs at once, and together they
        // lead to a single later run.
        for (int i = 0; i < 5; ++i)
            refresh->schedule();
        QCOMPARE(runs, 1);
        // QTRY_COMPARE spins the event loop until the deferred run happens; the wait after it
        // confirms that no extra run follows for the other four requests.
        QTRY_COMPARE(runs, 2);
        QTest::qWait(10);
        QCOMPARE(runs, 2);
    }

    void refreshCanRunWhileHidden()
    {
        QWidget view;
        int runs = 0;
        auto* refresh = new ViewRefresh(&view, [&runs] { ++runs; });
        // With this set, a request is served even though the view is never shown.
        refresh->setRunsWhileHidden(true);
        refresh->schedule();
        refresh->schedule();
        QTRY_COMPARE(runs, 1);
    }

    // Builds a sample panel with a section of two rows, every text style and every tone, checks
    // the case of the section title, and saves pictures of the panel.
    void pictures()
    {
        QWidget panel;
        panel.setFixedWidth(370);
        auto* column = new QVBoxLayout(&panel);
        column->setContentsMargins(14, 14, 14, 14);
        auto* section = new Section2(u"Internet"_s);
        section->addWidget(new Row(u"Status"_s));
        auto* ip = new Row(u"Externe IP"_s);
        ip->setValue(u"203.0.113.42"_s);
        section->addWidget(ip);
        column->addWidget(section);
        // The section's title shows in capitals although it was given in mixed case.
        QCOMPARE(section->findChild<Text*>()->text(), u"INTERNET"_s);
        using S = Look::TextStyle;
        for (const auto& [style, name] : {std::pair{S::Title2, "Title 2"},
                                          {S::Title3, "Title 3"},
                                          {S::Headline, "Headline"},
                                          {S::Body, "Body"},
                                          {S::Callout, "Callout"},
                                          {S::Caption, "Caption"},
                                          {S::Caption2, "Caption 2"}})
            column->addWidget(new Text(QString::fromLatin1(name) + u" 0123456789"_s, style));
        using T = Look::Tone;
        // Tones are laid out four to a row: cell / 4 picks the row and cell % 4 the column, so the
        // eleven tones fill rows of 4, 4 and 3.
        auto* tones = new QGridLayout;
        int cell = 0;
        for (const auto& [tone, name] : {std::pair{T::Primary, "Primär"},
                                         {T::Secondary, "Sekundär"},
                                         {T::Tertiary, "Tertiär"},
                                         {T::Accent, "Akzent"},
                                         {T::Blue, "Blau"},
                                         {T::Green, "Grün"},
                                         {T::Red, "Rot"},
                                         {T::Orange, "Orange"},
                                         {T::Yellow, "Gelb"},
                                         {T::Indigo, "Indigo"},
                                         {T::Gray, "Grau"}}) {
            tones->addWidget(new Text(QString::fromUtf8(name), S::Callout, tone), cell / 4, cell % 4);
            ++cell;
        }
        column->addLayout(tones);
        // The same panel is saved twice under light and dark names, with 1 and 2 as the appearance
        // numbers used throughout this file.
        ViewShots::save(&panel, u"look-light"_s, 1);
        ViewShots::save(&panel, u"look-dark"_s, 2);
    }
};

QTEST_MAIN(TestLook)
#include "TestLook.moc"
