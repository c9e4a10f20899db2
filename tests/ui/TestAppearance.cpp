/*
 * Tests how backdrop opacity and the light or dark appearance follow the stored settings and the
 * desktop's blur support, and how the appearance section and the about row read and write them.
 * The tests also write pictures of both views. Compositor::standIn fixes the blur answer for a
 * test, and init clears it together with the stored opacity and appearance, so each test starts
 * from the defaults. The mailto handler routes every opened mail link into m_opened, so no mail
 * program is started.
 */
#include "model/Settings.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/desktop/AppInfo.h"
#include "ui/look/Backdrop.h"
#include "ui/look/BackdropWindow.h"
#include "ui/look/Compositor.h"
#include "ui/look/Look.h"
#include "ui/look/WindowAppearance.h"
#include "ui/settings/AboutRow.h"
#include "ui/settings/AppearanceSettings.h"
#include "ui/widgets/LinkButton.h"
#include "ui/widgets/SegmentedPicker.h"
#include "ui/widgets/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A window filled by one backdrop, as the menu window is.
struct Surface
{
    // Fills the whole window with the backdrop, leaving no margins, so that the sampled centre
    // pixel is backdrop paint only.
    Surface()
    {
        auto* fill = new QVBoxLayout(&window);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(backdrop);
        window.resize(60, 40);
        window.show();
    }
    // Samples the centre of the 60×40 window, where only the backdrop paints.
    int alpha() { return window.grab().toImage().pixelColor(30, 20).alpha(); }

    BackdropWindow window;
    // Created without a parent; the layout in the constructor reparents it to window, which then
    // owns and deletes it.
    Backdrop* backdrop = new Backdrop(8);
};
} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // Every URL handed to the mailto handler, in order; tests clear it before each action they
    // check.
    QList<QUrl> m_opened;

public slots:
    // Public slot because QDesktopServices calls the handler by the method name given in
    // initTestCase.
    void open(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // From here on, opening any mailto URL calls open on this object instead of the desktop's
        // mail program.
        QDesktopServices::setUrlHandler(u"mailto"_s, this, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"mailto"_s); }
    void init()
    {
        // Removing both keys makes every test see the defaults: 65 % opacity and the system
        // appearance.
        Settings::shared().remove(Look::opacityKey);
        Settings::shared().remove(Look::appearanceKey);
        Compositor::standIn(std::nullopt);
    }
    void cleanup() { Compositor::standIn(std::nullopt); }

    // Only a desktop that blurs behind windows on request lets it show through a backdrop; one
    // left over from a compositor that has gone does not count.
    void desktopShowsThroughOnlyWhereItBlurs_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("compositorRuns");
        QTest::addColumn<bool>("blurAnnounced");
        QTest::addColumn<bool>("seeThrough");
        QTest::newRow("X11, KWin blurring") << u"xcb"_s << true << true << true;
        QTest::newRow("X11, compositor without blur") << u"xcb"_s << true << false << false;
        QTest::newRow("X11, no compositor") << u"xcb"_s << false << false << false;
        QTest::newRow("X11, announcement left by a crashed KWin") << u"xcb"_s << false << true << false;
        QTest::newRow("Wayland") << u"wayland"_s << false << false << false;
        QTest::newRow("Wayland, XCB answers ignored") << u"wayland-egl"_s << true << true << false;
        // Offscreen counts as blurring, so pictures taken there show the translucent look.
        QTest::newRow("pictures offscreen") << u"offscreen"_s << false << false << true;
    }
    void desktopShowsThroughOnlyWhereItBlurs()
    {
        QFETCH(QString, platform);
        QFETCH(bool, compositorRuns);
        QFETCH(bool, blurAnnounced);
        QFETCH(bool, seeThrough);
        QCOMPARE(Compositor::blursBehind(platform, compositorRuns, blurAnnounced), seeThrough);
    }

    // Where the desktop blurs, the window colour shows at the stored opacity; elsewhere backdrops
    // are opaque whatever is stored.
    void backdropPaintsTheStoredOpacity_data()
    {
        QTest::addColumn<bool>("blurs");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("alpha");
        for (const bool blurs : {true, false}) {
            // Each row name is prefixed with the blur case and already carries the blurs column,
            // so every stored value below is checked once blurring and once not.
            const auto row = [blurs](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", blurs ? "blurring" : "not blurring", name) << blurs;
            };
            // The default of 65 % gives 0.65 × 255 = 165.75, drawn as 166.
            row("none stored") << QVariant() << (blurs ? 166 : 255);
            row("opaque") << QVariant(1.0) << 255;
            row("clear") << QVariant(0.0) << (blurs ? 0 : 255);
            // 0.33 × 255 = 84.15, drawn as 84.
            row("a third") << QVariant(0.33) << (blurs ? 84 : 255);
            // Values above 1 are held at fully opaque, and values below 0 at fully clear.
            row("beyond 1") << QVariant(1.7) << 255;
            row("below 0") << QVariant(-0.5) << (blurs ? 0 : 255);
            // A value that is not a number falls back to the default, like a missing one.
            row("no number") << QVariant(u"viel"_s) << (blurs ? 166 : 255);
        }
    }
    void backdropPaintsTheStoredOpacity()
    {
        QFETCH(bool, blurs);
        QFETCH(QVariant, stored);
        QFETCH(int, alpha);
        Compositor::standIn(blurs);
        if (stored.isValid())
            Settings::shared().setValue(Look::opacityKey, stored);
        Surface surface;
        QCOMPARE(surface.window.isSeeThrough(), blurs);
        QCOMPARE(surface.window.testAttribute(Qt::WA_TranslucentBackground), blurs);
        // Allows one step of rounding between the stored fraction and the painted alpha; the
        // message shows the alpha actually drawn.
        QVERIFY2(std::abs(surface.alpha() - alpha) <= 1, qPrintable(QString::number(surface.alpha())));
    }

    // The desktop is asked again each time the window is shown: a compositor that stopped (or
    // started) while the program ran leaves no translucent window behind (or gets one).
    void windowFollowsTheDesktopAtEachShow()
    {
        Settings::shared().setValue(Look::opacityKey, 0.2);
        Compositor::standIn(true);
        Surface surface;
        QVERIFY(surface.window.isSeeThrough());
        // 0.2 × 255 = 51.
        QCOMPARE(surface.alpha(), 51);
        Compositor::standIn(false);
        QVERIFY(surface.window.isSeeThrough()); // while shown, it stays as it was made
        surface.window.hide();
        surface.window.show();
        QVERIFY(!surface.window.isSeeThrough());
        // An opaque window must also paint its system background again, or the old translucent
        // surface would show through.
        QVERIFY(!surface.window.testAttribute(Qt::WA_NoSystemBackground));
        QCOMPARE(surface.alpha(), 255);
        Compositor::standIn(true);
        surface.window.hide();
        surface.window.show();
        QVERIFY(surface.window.isSeeThrough());
        QCOMPARE(surface.alpha(), 51);
    }

    void everyBackdropFollowsTheOpacityAtOnce()
    {
        // Both windows must be exposed before counting, or paints that are still pending would
        // count as reactions to the setting.
        Surface menu, popup;
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        QVERIFY(QTest::qWaitForWindowExposed(&popup.window));
        PaintCounter menuPaints(menu.backdrop), popupPaints(popup.backdrop);
        Settings::shared().setValue(Look::opacityKey, 0.2);
        // A single opacity change must repaint both backdrops, not just the one that is looked at.
        QTRY_VERIFY(menuPaints.paints() > 0 && popupPaints.paints() > 0);
        QCOMPARE(menu.alpha(), 51);
        QCOMPARE(popup.alpha(), 51);
        menuPaints.reset();
        // Writing an unrelated key must trigger no repaint; the short wait gives any such repaint
        // time to happen.
        Settings::shared().setValue(u"menuTab"_s, u"phone"_s); // another key repaints nothing
        QTest::qWait(20);
        QCOMPARE(menuPaints.paints(), 0);
    }

    void windowAppearanceFollowsTheSetting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ownPalette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << 2 << true << true;
        QTest::newRow("light") << 1 << true << false;
        // Cleared, not set to light: the desktop's palette applies again.
        QTest::newRow("system") << 0 << false << false;
        // An unknown stored value is treated like system: the own palette is dropped.
        QTest::newRow("written by another tool") << 9 << false << false;
    }
    void windowAppearanceFollowsTheSetting()
    {
        QFETCH(int, mode);
        QFETCH(bool, ownPalette);
        QFETCH(bool, dark);
        // Starts from dark so that every row, including light, is a real change from the starting
        // state.
        Settings::shared().setValue(Look::appearanceKey, 2);
        QWidget menu, settings;
        // Each WindowAppearance is parented to its window and applies the stored appearance at
        // once, as the dark check right after shows.
        new WindowAppearance(&menu);
        new WindowAppearance(&settings);
        QVERIFY(Look::isDark(menu.palette()));
        Settings::shared().setValue(Look::appearanceKey, mode);
        for (QWidget* window : {&menu, &settings}) {
            QCOMPARE(window->testAttribute(Qt::WA_SetPalette), ownPalette);
            QCOMPARE(Look::isDark(window->palette()), dark);
        }
    }

    void appearanceSettingsWriteAndFollowTheStoredValues()
    {
        AppearanceSettings view;
        auto* slider = view.findChild<QSlider*>(u"opacity"_s);
        auto* label = view.findChild<Text*>(u"opacityLabel"_s);
        auto* modes = view.findChild<SegmentedPicker*>(u"appearance"_s);
        // Looks a button up by its position in system, light, dark, so button ids 0, 1, 2 match
        // the stored appearance values.
        const auto mode = [modes](const char16_t* name) {
            const QStringList names{u"system"_s, u"light"_s, u"dark"_s};
            return modes->group()->button(int(names.indexOf(QString::fromUtf16(name))));
        };
        QVERIFY(mode(u"system")->isChecked());
        // The default 0.65 shown as a whole percent.
        QCOMPARE(label->text(), u"65 %"_s);

        mode(u"dark")->click();
        QCOMPARE(Settings::shared().value(Look::appearanceKey).toInt(), 2);
        // The slider counts in thousandths: 304 is stored as 0.304 and labelled as a rounded 30 %.
        slider->setValue(304);
        QCOMPARE(Settings::shared().value(Look::opacityKey).toDouble(), 0.304);
        QCOMPARE(label->text(), u"30 %"_s);

        // Written elsewhere, e.g. by the screenshot mode or another tool.
        Settings::shared().setValue(Look::opacityKey, 0.995);
        QCOMPARE(slider->value(), 995);
        // Close enough to full opacity, the label shows a word instead of a percentage.
        QCOMPARE(label->text(), u"deckend"_s);
        Settings::shared().setValue(Look::appearanceKey, 1);
        QVERIFY(mode(u"light")->isChecked());
        // An out-of-range value such as 5 selects system, as unknown values do in
        // windowAppearanceFollowsTheSetting.
        Settings::shared().setValue(Look::appearanceKey, 5);
        QVERIFY(mode(u"system")->isChecked());
    }

    // Where the desktop blurs, the preview changes while the slider moves; elsewhere it stays
    // opaque as the menu does, and a line under the slider (heard with it) says why. Asked each
    // time the section is shown.
    void previewAndNoteFollowTheDesktop()
    {
        AppearanceSettings view;
        auto* slider = view.findChild<QSlider*>(u"opacity"_s);
        auto* note = view.findChild<Text*>(u"withoutBlur"_s);
        auto* preview = view.findChild<Backdrop*>(u"preview"_s);
        const auto centre = [preview] {
            return preview->grab().toImage().pixelColor(preview->rect().center());
        };
        // Blurring, then not, then blurring again checks that each show asks the desktop again in
        // both directions.
        for (const bool blurs : {true, false, true}) {
            Compositor::standIn(blurs);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // The counter waits for the first repaint at full opacity, so the reference colour is
            // taken after the change has been painted.
            PaintCounter paints(preview);
            slider->setValue(1000);
            QTRY_VERIFY(paints.paints() > 0);
            const QColor opaque = centre();
            slider->setValue(0);
            // At 0 the colour differs from the opaque one only where the desktop blurs.
            QCOMPARE(centre() != opaque, blurs);
            QCOMPARE(note->isVisible(), !blurs);
            // The slider's accessible description carries the note only while the note is shown.
            QCOMPARE(QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Description),
                     blurs ? QString() : note->text());
            view.hide();
        }
        QCOMPARE(
            note->text(),
            u"Die Deckkraft wirkt nur, wo der Desktop den Hintergrund weichzeichnet; hier bleibt er deckend."_s);
        // Plain text keeps the note from being read as markup.
        QCOMPARE(note->textFormat(), Qt::PlainText);
    }

    // The arrow keys move the slider by 5 %, the page keys by 20 %; dragging stays continuous.
    void opacitySliderStepsFromTheKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("stored");
        // From the default 650 of 1000, three steps of 50 give 800, which is stored as 0.8.
        QTest::newRow("up") << Qt::Key_Up << 3 << 0.8;
        QTest::newRow("right") << Qt::Key_Right << 1 << 0.7;
        QTest::newRow("down") << Qt::Key_Down << 2 << 0.55;
        // 650 − 20 × 50 would go below zero, so the slider stops at its minimum of 0.
        QTest::newRow("left, stopping at 0") << Qt::Key_Left << 20 << 0.0;
        // A page step is 200: 650 + 200 = 850, and 650 − 2 × 200 = 250.
        QTest::newRow("page up") << Qt::Key_PageUp << 1 << 0.85;
        QTest::newRow("page down") << Qt::Key_PageDown << 2 << 0.25;
        QTest::newRow("end") << Qt::Key_End << 1 << 1.0;
    }
    void opacitySliderStepsFromTheKeyboard()
    {
        QFETCH(Qt::Key, key);
        QFETCH(int, presses);
        QFETCH(double, stored);
        AppearanceSettings view;
        view.show();
        auto* slider = view.findChild<QSlider*>(u"opacity"_s);
        slider->setFocus();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(slider, key);
        QCOMPARE(Settings::shared().value(Look::opacityKey).toDouble(), stored);
        QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(slider)->valueInterface();
        QVERIFY(value);
        // A step of 50 times 20 equals the maximum of 1000, so the keyboard reaches both ends in
        // whole 5 % steps.
        QCOMPARE(value->minimumStepSize().toInt() * 20, value->maximumValue().toInt());
        // A drag sets any point in between.
        slider->setSliderDown(true);
        slider->setSliderPosition(647);
        slider->setSliderDown(false);
        QCOMPARE(Settings::shared().value(Look::opacityKey).toDouble(), 0.647);
    }

    void version_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("shown");
        QTest::newRow("configured") << u"1.4.2"_s << u"1.4.2"_s;
        // Without a configured version, a dash is shown instead of an empty line.
        QTest::newRow("none") << QString() << u"–"_s;
    }
    void version()
    {
        QFETCH(QString, configured);
        QFETCH(QString, shown);
        QCOMPARE(AppInfo::versionText(configured), shown);
    }

    void aboutRowNamesTheProgramAndWritesMail()
    {
        AboutRow about;
        QStringList lines;
        for (const Text* text : about.findChildren<Text*>())
            lines << text->text();
        // lines.value returns an empty string when there are too few Text children, so a missing
        // line fails the compare instead of crashing.
        QCOMPARE(lines.value(0), u"Zorvane "_s + AppInfo::version());
        QCOMPARE(lines.value(1), u"© "_s + AppInfo::year() + u' ' + AppInfo::author());
        QVERIFY(!AppInfo::version().isEmpty());
        const QIcon icon = AppInfo::icon();
        // Every listed size must be present; the message names the first missing one.
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage drawn = icon.pixmap(48).toImage();
        QCOMPARE(drawn.size(), QSize(48, 48));
        QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0); // the tile's rounded corner
        // A pixel near the top edge but inside the tile must be opaque and mostly blue.
        const QColor tile = drawn.pixelColor(24, 4);
        QVERIFY2(tile.alpha() == 255 && tile.blue() > 200 && tile.red() < 100, qPrintable(tile.name()));
        // Drawn from the rendered sizes: Qt's SVG icon engine stays out of the process.
        QFile maps(u"/proc/self/maps"_s);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("svgicon"));

        // The mail link: a link for screen readers, opened by a click, Return or Space.
        auto* link = about.findChild<LinkButton*>(u"mail"_s);
        QVERIFY(link);
        QCOMPARE(link->text(), AppInfo::email());
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(reader->role(), QAccessible::Link);
        QCOMPARE(reader->text(QAccessible::Name), AppInfo::email());
        // The click, each of the three keys and the accessible press action must each open exactly
        // this one URL once.
        const QList<QUrl> mail{QUrl(u"mailto:"_s + AppInfo::email() + u"?subject=Zorvane"_s)};
        m_opened.clear();
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_opened, mail);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            m_opened.clear();
            QTest::keyClick(link, key);
            QCOMPARE(m_opened, mail);
        }
        m_opened.clear();
        // The action a screen reader triggers must open the mail link as a click does.
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_opened, mail);
    }

    void pictures()
    {
        // Appearance 1 is light and 2 is dark; each one gets its own set of three pictures.
        for (const auto& [appearance, side] : {std::pair{1, "light"}, {2, "dark"}}) {
            QWidget form;
            // A fixed width lets partsBeyondTheWidth check every part against those 460 pixels.
            form.setFixedWidth(460);
            auto* column = new QVBoxLayout(&form);
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(24);
            column->addWidget(new AppearanceSettings);
            column->addWidget(new AboutRow);
            ViewShots::save(&form, u"appearance-about-"_s + QString::fromLatin1(side), appearance);
            QCOMPARE(partsBeyondTheWidth(&form), QStringList());
            // The slider's backdrop is repainted at the new opacity for the picture with the clear
            // look.
            Settings::shared().setValue(Look::opacityKey, 0.2);
            ViewShots::save(&form, u"appearance-about-clear-"_s + QString::fromLatin1(side), appearance);
            QCOMPARE(partsBeyondTheWidth(&form), QStringList());
            form.hide();
            Compositor::standIn(false);
            ViewShots::save(&form, u"appearance-about-without-blur-"_s + QString::fromLatin1(side),
                            appearance);
            // Restores the defaults before the dark pass, since init runs only between test
            // functions.
            Compositor::standIn(std::nullopt);
            Settings::shared().remove(Look::opacityKey);
        }
    }
};

// Generates main, which builds the QApplication and runs every private slot as a test.
QTEST_MAIN(TestAppearance)
#include "TestAppearance.moc"
