/*
 * Exercises the settings window end to end. Each case builds a model, opens a SettingsView on it
 * and finds its controls by object name. It then acts on them as a user, a screen reader or the
 * window system would, and checks the model, the settings file, the stored password, the autostart
 * entry and the layout. A fake router started once in initTestCase answers the models, and its
 * scenario sets the credentials it accepts and records the requests it gets. init() empties the
 * settings sandbox, the stored password and the autostart entry and turns sample mode off, so each
 * case starts from defaults. Several cases save light and dark screenshots through ViewShots.
 */
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "support/StoredPassword.h"
#include "support/ViewShots.h"
#include "ui/app/WindowRegistry.h"
#include "ui/desktop/AppInfo.h"
#include "ui/desktop/Autostart.h"
#include "ui/look/Look.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/KeyboardNavigation.h"
#include "ui/widgets/LinkButton.h"
#include "ui/widgets/Stepper.h"
#include "ui/widgets/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

// Test class run by QTEST_MAIN: its private slots are the cases, run in declaration order, with
// init() before each one.
class TestSettingsView : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // One fake router for the whole run, started in initTestCase; the requests it records are
    // checked after saves.
    FakeRouter m_router;
    // Created only after the router has started, since it is built on it; each case sets the
    // credentials the router accepts through it.
    std::unique_ptr<FakeScenario> m_scenario;
    // Collects every mailto URL handed to the desktop services through the open slot; cleared
    // before each check.
    QList<QUrl> m_opened;

    // Looks a child up by object name anywhere below view. A missing control stops the whole run
    // with qFatal rather than failing one case, so a renamed widget is noticed at once.
    template <class T> static T* find(const QWidget& view, const QString& name)
    {
        T* widget = view.findChild<T*>(name);
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }

    // Returns the raw bytes of the shared settings file, or an empty array when it cannot be
    // opened, so cases can check what did and did not reach the disk.
    static QByteArray settingsFile()
    {
        Settings::shared().flush(); // the settings reach the file in the background
        // Opens the file that a QSettings with these organisation and application names would use.
        QFile file(QSettings(u"Zorvane"_s, u"Zorvane"_s).fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the whole text of edit through key clicks, so the field reacts as to real typing,
    // unlike setText.
    static void type(QLineEdit* edit, const QString& text)
    {
        // With everything selected, the first typed character replaces the old text.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // With nothing to type, the selection would stay in place; Delete removes it so the field
        // ends empty.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
    }

    // A turn of the wheel as the window system delivers it: to the widget under the pointer,
    // travelling up to its parents while none takes it.
    static void turnWheel(QWidget& window, QPoint at, int steps)
    {
        // childAt gives the deepest visible child at the point, or null over the window's own
        // background, in which case the window itself gets the event.
        QWidget* target = window.childAt(at);
        if (!target)
            target = &window;
        // No pixel delta, and an angle delta of 120 per step, one wheel notch, so a step count of
        // -1 gives -120 and scrolls down. The position is mapped into the target's coordinates,
        // and the global one is taken from the window.
        QWheelEvent wheel(target->mapFrom(&window, at), window.mapToGlobal(at), {}, {0, 120 * steps},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent as the window system's own: sendEvent() would make it one that does not travel.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Delivered at once; whichever widget on the way up to the window accepts it ends the
        // travel.
        qApp->notify(target, &wheel);
    }

public slots:
    // Handler named in setUrlHandler and called by name, so it has to stay a slot with this
    // signature.
    void open(const QUrl& url) { m_opened << url; }

private slots:
    // Runs once, before all cases.
    void initTestCase()
    {
        Look::setUpApplication();
        // Routes mailto links to open(), so pressing the mail link records the URL instead of
        // starting a mail program.
        QDesktopServices::setUrlHandler(u"mailto"_s, this, "open");
        // If the router does not start, the run fails here.
        QVERIFY(m_router.start());
        m_router.useForClients();
        m_scenario = std::make_unique<FakeScenario>(m_router);
    }

    // Removes the handler so the desktop services no longer call into this object after the run.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"mailto"_s); }

    // Runs before every case, so no case depends on what an earlier one stored.
    void init()
    {
        SettingsSandbox::clear();
        StoredPassword::clear();
        Autostart::disable();
        // sampleMode is static and shared by all models; sampleModeShowsSampleEntries turns it on,
        // so it is reset here.
        FritzModel::sampleMode = false;
    }

    // Starts from a refused password, then types a new host and password and presses Return. It
    // checks that the model reconnects with them, that every request goes to the new host, and
    // that the password never reaches the settings file.
    void saveAndConnectUsesTheNewAccess()
    {
        // From here on, the router accepts only this user and password.
        m_scenario->setCredentials(u"fritz4711"_s, u"neu & geheim"_s);
        FritzModel model;
        model.setHost(u"localhost"_s);
        model.setUser(u"fritz4711"_s);
        model.setPassword(u"alt"_s);
        model.restart();
        // Waits up to 15 s for the first connection round to end in an authentication error.
        QTRY_VERIFY_WITH_TIMEOUT(model.authError().has_value(), 15000); // the old password is refused

        SettingsView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* host = find<QLineEdit>(view, u"host"_s);
        auto* password = find<QLineEdit>(view, u"password"_s);
        QCOMPARE(host->text(), u"localhost"_s);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The field masks the password, so its display text does not show it in clear.
        QVERIFY(!password->displayText().contains(u"alt"_s));

        type(host, u"127.0.0.1"_s);
        type(password, u"neu & geheim"_s);
        // Forgets the requests of the first connection, so only those made after saving are
        // checked.
        m_router.clearRequests();
        QTest::keyClick(password, Qt::Key_Return);              // the default button
        QTRY_VERIFY(find<Text>(view, u"saved"_s)->isVisible()); // once the store took the password

        QCOMPARE(model.host(), u"127.0.0.1"_s);
        // Retried, because the password store may be written after the click returns.
        QTRY_COMPARE(StoredPassword::read(), u"neu & geheim"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!model.recentCalls().isEmpty(), 15000);
        QVERIFY(!model.authError());
        const QList<FakeRouter::Request> requests = m_router.requests();
        QVERIFY(!requests.isEmpty());
        for (const FakeRouter::Request& request : requests)
            QVERIFY2(request.header("host").startsWith("127.0.0.1:"), request.header("host"));

        // The host is kept in the settings file, but the password is not, nor any word of it.
        const QByteArray file = settingsFile();
        QVERIFY(file.contains("127.0.0.1"));
        QVERIFY(!file.contains("geheim"));
        QVERIFY(!file.contains("neu"));
    }

    // Each row pairs a typed host with the host the model ends up with. Blank input, including a
    // tab or a no-break space, falls back to the default host. Anything else is stored untrimmed,
    // with its spaces.
    void hostIsTrimmedOnlyToDecideBlankness_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString() << u"fritz.box"_s;
        QTest::newRow("blanks") << u"   "_s << u"fritz.box"_s;
        QTest::newRow("tab") << u"\t "_s << u"fritz.box"_s;
        QTest::newRow("no-break space") << u"\u00a0"_s << u"fritz.box"_s;
        QTest::newRow("blank before") << u" 192.168.178.1"_s << u" 192.168.178.1"_s;
        QTest::newRow("blank after") << u"router "_s << u"router "_s;
    }
    // Sets the text directly and clicks save; the earlier host is then replaced either by the
    // typed one or by the default.
    void hostIsTrimmedOnlyToDecideBlankness()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        FritzModel model;
        model.setHost(u"vorher"_s);
        SettingsView view(model);
        view.show();
        find<QLineEdit>(view, u"host"_s)->setText(typed);
        find<QPushButton>(view, u"save"_s)->click();
        QCOMPARE(model.host(), stored);
    }

    // The saved note appears after each save, even one without changes. It disappears with the
    // first key pressed in a field, even a key that brings back the old value.
    void savedShowsUntilTheNextEdit()
    {
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        SettingsView view(model);
        view.show();
        auto* saved = find<Text>(view, u"saved"_s);
        auto* user = find<QLineEdit>(view, u"user"_s);
        auto* save = find<QPushButton>(view, u"save"_s);
        QCOMPARE(save->text(), u"Speichern && verbinden"_s); // "&" shown as it stands
        QVERIFY(!saved->isVisible());

        m_router.clearRequests();
        save->click(); // unchanged values: still a restart
        QVERIFY(saved->isVisible());
        // A restart shows as a fresh request for the device description at /tr64desc.xml.
        QTRY_VERIFY(std::ranges::any_of(m_router.requests(), [](const FakeRouter::Request& request) {
            return request.path == u"/tr64desc.xml"_s;
        }));

        QTest::keyClick(user, Qt::Key_A);
        QVERIFY(!saved->isVisible());
        QTest::keyClick(user, Qt::Key_Backspace); // the old value again
        QVERIFY(!saved->isVisible());
        save->click();
        QVERIFY(saved->isVisible());
    }

    // "Speichern & verbinden" promises a connection: once the new connection's first round is over,
    // the window says how it went, in the words of its failure.
    void saveShowsTheReconnectOutcome_data()
    {
        // Each row gives the host and password saved, and the status text and tone expected once
        // the connection settles; the router accepts only the password richtig.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Look::Tone>("tone");
        QTest::newRow("connected") << u"127.0.0.1"_s << u"richtig"_s << u"Verbunden"_s << Look::Tone::Green;
        // Saved empty: no lists are fetched and the tabs show the lock hint, as no password is in use.
        QTest::newRow("no password") << u"127.0.0.1"_s << QString() << u"Verbunden, ohne Kennwort"_s
                                     << Look::Tone::Orange;
        QTest::newRow("wrong password")
            << u"127.0.0.1"_s << u"falsch"_s << u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s
            << Look::Tone::Orange;
        // Nothing listens there: the router is gone.
        QTest::newRow("unreachable") << u"127.0.0.2"_s << u"richtig"_s
                                     << u"FRITZ!Box nicht erreichbar (127.0.0.2)"_s << Look::Tone::Orange;
    }
    void saveShowsTheReconnectOutcome()
    {
        QFETCH(QString, host);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(Look::Tone, tone);
        m_scenario->setCredentials(u"fritz4711"_s, u"richtig"_s);
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* saved = find<Text>(view, u"saved"_s);
        find<QLineEdit>(view, u"host"_s)->setText(host);
        find<QLineEdit>(view, u"user"_s)->setText(u"fritz4711"_s);
        type(find<QLineEdit>(view, u"password"_s), password);
        // The spy is made before the click, so the restartSettled signal of this save cannot be
        // missed.
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        find<QPushButton>(view, u"save"_s)->click();
        // While the new connection is tried: no more than that the store took the password.
        QVERIFY(!saved->isVisible() || saved->text() == u"Gespeichert"_s);
        // Up to 20 s, since the unreachable row has to wait for its connection attempt to fail.
        QVERIFY(settled.wait(20000));
        QTRY_COMPARE(saved->text(), text);
        QCOMPARE(saved->tone(), tone);
        // Plain text, so a host or message with markup characters is shown as it stands.
        QCOMPARE(saved->textFormat(), Qt::PlainText);
        QVERIFY(saved->isVisible());
        // Any edit hides the outcome again.
        QTest::keyClick(find<QLineEdit>(view, u"user"_s), Qt::Key_A);
        QVERIFY(!saved->isVisible());
    }

    // Whatever the save led to, the status stands right next to the button with all the room left
    // of it: one line while it fits there, wrapped only when it is longer, never over the button.
    void statusHasTheRoomLeftOfTheButton_data()
    {
        // oneLine says whether the status fits beside the button; only the long host row has to
        // wrap.
        QTest::addColumn<QString>("status");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("saved") << u"Gespeichert"_s << Look::Tone::Green << true;
        QTest::newRow("connected") << u"Verbunden"_s << Look::Tone::Green << true;
        QTest::newRow("password not stored") << u"Kennwort nicht gespeichert"_s << Look::Tone::Orange << true;
        QTest::newRow("no password") << u"Verbunden, ohne Kennwort"_s << Look::Tone::Orange << true;
        QTest::newRow("unreachable") << u"FRITZ!Box nicht erreichbar (fritz.box)"_s << Look::Tone::Orange
                                     << true;
        QTest::newRow("unreachable long host")
            << u"FRITZ!Box nicht erreichbar (router-im-keller.zuhause.example.org)"_s << Look::Tone::Orange
            << false;
    }
    // Sets the status directly rather than saving, then checks its geometry. The status fills the
    // room from x 0 up to the layout spacing before the button, is right aligned, and wraps
    // exactly when its text is wider than that room.
    void statusHasTheRoomLeftOfTheButton()
    {
        QFETCH(QString, status);
        QFETCH(Look::Tone, tone);
        QFETCH(bool, oneLine);
        FritzModel model;
        SettingsView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* saved = find<Text>(view, u"saved"_s);
        auto* save = find<QPushButton>(view, u"save"_s);
        // Recorded before the status is shown, to prove that the status never pushes the button.
        const int right = save->geometry().right();
        // As a save and its outcome leave it.
        saved->setText(status);
        saved->setTone(tone);
        saved->show();
        // Shown whole, however many lines it takes.
        QTRY_VERIFY(saved->height() >= saved->heightForWidth(saved->width()));

        QCOMPARE(save->geometry().right(), right);
        // The room is the button's x less the spacing: a button at x 300 with spacing 6 leaves 294
        // pixels, so the status's right edge must be 293.
        const int room = save->x() - saved->parentWidget()->layout()->spacing();
        QCOMPARE(saved->x(), 0);
        QCOMPARE(saved->geometry().right(), room - 1);
        QCOMPARE(saved->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(saved->fontMetrics().horizontalAdvance(status) <= room, oneLine);
        // The height for an almost unlimited width is the height of one line; at its real width
        // the status is taller exactly when it wraps.
        const int lineHigh = saved->heightForWidth(std::numeric_limits<short>::max());
        QCOMPARE(saved->heightForWidth(saved->width()) == lineHigh, oneLine);
        // Screenshot names come from the data tag with spaces turned into dashes, e.g.
        // settings-status-unreachable-long-host.
        const QString shot =
            u"settings-status-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        // The last argument picks the appearance: 1 light and 2 dark, as the file names say.
        ViewShots::save(&view, shot + u"-light"_s, 1);
        ViewShots::save(&view, shot + u"-dark"_s, 2);
    }

    // An address too long for a line breaks inside the status, which never widens the form: the
    // window keeps its width, every control stays inside it, and all of the text shows and is
    // read out.
    void longAddressKeepsTheWindowsWidth()
    {
        // The .invalid top-level name never resolves, so the save ends in the unreachable status
        // naming this host.
        const QString host = u"routerimkellermiteinemsehrlangennamenundnochetwasmehr.invalid"_s;
        const QString status = u"FRITZ!Box nicht erreichbar ("_s + host + u')';
        FritzModel model;
        SettingsView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* scroll = view.findChild<QScrollArea*>();
        auto* saved = find<Text>(view, u"saved"_s);
        find<QLineEdit>(view, u"host"_s)->setText(host);
        type(find<QLineEdit>(view, u"password"_s), u"geheim"_s);
        QSignalSpy settled(&model, &FritzModel::restartSettled);
        find<QPushButton>(view, u"save"_s)->click();
        // A longer wait than in the other cases, for the connection attempt to fail.
        QVERIFY(settled.wait(30000));
        QTRY_COMPARE(saved->text(), status);
        QVERIFY(saved->isVisible());
        // Lets pending layout work run before any size is read.
        QCoreApplication::processEvents();

        // The window keeps the designed width even with the long status.
        QCOMPARE(view.width(), SettingsView::designedSize.width());
        QWidget* form = scroll->widget();
        // The room is the viewport width: the form's minimum width must not exceed it, and the
        // form fills it exactly.
        const int room = scroll->viewport()->width();
        QVERIFY2(form->minimumSizeHint().width() <= room,
                 qPrintable(QString::number(form->minimumSizeHint().width())));
        QCOMPARE(form->width(), room);
        // Each control visible in the window is mapped into form coordinates and must lie between
        // 0 and room - 1; the failure message names the class and object name of a control that
        // sticks out.
        for (QWidget* control : form->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&view))
                continue;
            const QRect placed(control->mapTo(form, QPoint()), control->size());
            QVERIFY2(placed.left() >= 0 && placed.right() < room,
                     qPrintable(control->metaObject()->className() + u' ' + control->objectName()));
        }
        // Whole, over as many lines as it takes, and read out whole.
        const int oneLine = saved->heightForWidth(std::numeric_limits<short>::max());
        QVERIFY(saved->heightForWidth(saved->width()) > oneLine);
        QTRY_VERIFY(saved->height() >= saved->heightForWidth(saved->width()));
        // Screen readers get the full status as the accessible name, not a shortened one.
        QCOMPARE(QAccessible::queryAccessibleInterface(saved)->text(QAccessible::Name), status);
        ViewShots::save(&view, u"settings-status-long-address-light"_s, 1);
        ViewShots::save(&view, u"settings-status-long-address-dark"_s, 2);
    }

    // As a dialog's default button: Return on a field or a switch presses "Speichern &
    // verbinden", a focused button keeps Return, and the mail link, one Tab stop with a visible
    // focus mark, opens with Return or Space. The window is built as the program builds it.
    void returnSavesFromFieldsAndOpensTheFocusedLink()
    {
        FritzModel model;
        // Opens the window through a WindowRegistry so that it is built and shown as the program
        // does it.
        WindowRegistry windows;
        // The factory captures the model by reference. The registry is declared after the model
        // and so is destroyed first, while the model still exists.
        windows.add(u"settings"_s,
                    {u"Zorvane Einstellungen"_s, [&model] { return new SettingsView(model); }, {}});
        QWidget* window = windows.open(u"settings"_s);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* host = find<QLineEdit>(*window, u"host"_s);
        // Counts the calls to saves, so each call types a different address.
        int round = 0;
        // Gives the address field a new text, presses `key` on `control` and tells whether that saved.
        const auto saves = [&](QWidget* control, Qt::Key key) {
            const QString typed = u"127.0.0.%1"_s.arg(++round + 1);
            host->setText(typed);
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, key);
            return model.host() == typed;
        };
        // The one URL the mail link is expected to hand to the mailto handler.
        const QList<QUrl> mail{AppInfo::mailURL()};

        QVERIFY(saves(host, Qt::Key_Return));
        // Enter on the keypad counts as Return.
        QVERIFY(saves(find<QLineEdit>(*window, u"password"_s), Qt::Key_Enter));
        // Return on a check box also reaches the default button.
        QVERIFY(saves(find<QCheckBox>(*window, u"popupIncoming"_s), Qt::Key_Return));
        m_opened.clear();
        auto* test = find<QPushButton>(*window, u"simulateCall"_s);
        // A focused push button takes Return itself: the test call starts and nothing is saved.
        QVERIFY(!saves(test, Qt::Key_Return));
        QVERIFY(model.activeCall().has_value());

        auto* link = find<LinkButton>(*window, u"mail"_s);
        // Each of the three keys must open the link once, and none of them may save.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            m_opened.clear();
            QVERIFY(!saves(link, key));
            QCOMPARE(m_opened, mail);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(link)->role(), QAccessible::Link);

        // One stop in the About block, reached by Tab, and marked while there.
        const QList<QWidget*> stops = KeyboardNavigation::tabStops(window);
        // Of all the tab stops in the window, only the link may lie inside the block that holds
        // it.
        const QWidget* about = link->parentWidget();
        QList<QWidget*> inAbout;
        for (QWidget* stop : stops) {
            if (about->isAncestorOf(stop))
                inAbout << stop;
        }
        QCOMPARE(inAbout, QList<QWidget*>{link});
        // The link is not the first stop, so a stop before it exists and Tab from there lands on
        // the link.
        const qsizetype at = stops.indexOf(link);
        QVERIFY(at > 0);
        stops[at - 1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stops[at - 1], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        // Grabbed while the link has focus; a different picture after focus leaves shows that a
        // focus mark is drawn.
        const QImage marked = link->grab().toImage();
        QTest::keyClick(link, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != link);
        // The next Tab leaves the block altogether, since the block has no other stop.
        QVERIFY(!about->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(link->grab().toImage() != marked);
        ViewShots::save(link->parentWidget(), u"settings-about-link-unfocused-light"_s, 1);
        // Backtab from the next stop returns to the link.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), link);
        ViewShots::save(link->parentWidget(), u"settings-about-link-focused-light"_s, 1);
        ViewShots::save(link->parentWidget(), u"settings-about-link-focused-dark"_s, 2);
    }

    // Hiding and showing the window reloads the fields from the model, dropping unsaved edits, and
    // leaves the model and the stored password untouched.
    void openingAgainDropsUnsavedEdits()
    {
        FritzModel model;
        model.setUser(u"anna"_s);
        model.setPassword(u"gespeichert"_s);
        SettingsView view(model);
        view.show();
        auto* user = find<QLineEdit>(view, u"user"_s);
        auto* password = find<QLineEdit>(view, u"password"_s);
        QCOMPARE(password->text(), u"gespeichert"_s);
        user->setText(u"bert"_s);
        password->setText(u"ungespeichert"_s);
        view.hide();
        view.show();
        QCOMPARE(user->text(), u"anna"_s);
        QCOMPARE(password->text(), u"gespeichert"_s);
        QCOMPARE(model.user(), u"anna"_s);
        QTRY_COMPARE(StoredPassword::read(), u"gespeichert"_s); // settled before the next case
    }

    // In sample mode the fields show made-up values: a user matching the pattern below and a
    // password of nine characters. The model, the settings and the password store keep what they
    // had.
    void sampleModeShowsSampleEntries()
    {
        FritzModel model;
        model.setHost(u"192.168.178.1"_s);
        // Set after the host was written to the model, and before the view is built, so the view
        // starts in sample mode.
        FritzModel::sampleMode = true;
        SettingsView view(model);
        view.show();
        QCOMPARE(find<QLineEdit>(view, u"host"_s)->text(), u"fritz.box"_s);
        QVERIFY(QRegularExpression(u"^fritz\\d{4}$"_s)
                    .match(find<QLineEdit>(view, u"user"_s)->text())
                    .hasMatch());
        QCOMPARE(find<QLineEdit>(view, u"password"_s)->text().size(), 9);
        QCOMPARE(model.host(), u"192.168.178.1"_s); // nothing written
        QVERIFY(!Settings::shared().contains(u"user"_s));
        QCOMPARE(StoredPassword::read(), QString());
    }

    // Each row names a check box by its settings key, with its label and its default state.
    void togglesAreBoundToTheirSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("byDefault");
        QTest::newRow("popupIncoming") << u"popupIncoming"_s << u"Pop-up bei eingehenden Anrufen"_s << true;
        QTest::newRow("popupOutgoing") << u"popupOutgoing"_s << u"Pop-up bei ausgehenden Anrufen"_s << false;
        QTest::newRow("useMacContacts")
            << u"useMacContacts"_s << u"Namen & Fotos aus den Kontakten"_s << true;
        QTest::newRow("notifyTAM") << u"notifyTAM"_s << u"Mitteilung bei neuer AB-Nachricht"_s << true;
        QTest::newRow("dndManual") << u"dndManual"_s << u"Jetzt nicht stören"_s << false;
        QTest::newRow("dndScheduled") << u"dndScheduled"_s << u"Zeitgesteuert"_s << false;
        QTest::newRow("notifyNewDevices")
            << u"notifyNewDevices"_s << u"Mitteilung bei neuen Geräten"_s << true;
        QTest::newRow("notifyInternet")
            << u"notifyInternet"_s << u"Mitteilung bei Internet-Ausfall"_s << true;
        QTest::newRow("notifyUpdate") << u"notifyUpdate"_s << u"Mitteilung bei FRITZ!OS-Update"_s << true;
        QTest::newRow("showRateInMenuBar")
            << u"showRateInMenuBar"_s << u"Datenrate in der Leiste anzeigen"_s << false;
    }
    // A click writes the opposite of the default to the setting, and a change made to the setting
    // elsewhere moves the box back.
    void togglesAreBoundToTheirSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(bool, byDefault);
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* toggle = find<QCheckBox>(view, key);
        // A literal & has to be written && in a check box text so that it makes no mnemonic; the
        // doubling is undone before comparing.
        QCOMPARE(toggle->text().replace(u"&&"_s, u"&"_s), label);
        QCOMPARE(toggle->isChecked(), byDefault);
        toggle->click();
        QCOMPARE(FritzModel::setting(key).toBool(), !byDefault);
        FritzModel::setSetting(key, byDefault); // changed elsewhere, e.g. the phone tab
        QCOMPARE(toggle->isChecked(), byDefault);
    }

    // A phone name as long as the router likes leaves the window as it is, every field within reach.
    void longPhoneNameKeepsTheWidth()
    {
        FritzModel model;
        model.setPhones({u"Küche"_s});
        SettingsView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int width = view.width();
        const int hint = view.sizeHint().width();

        // A name of 10000 characters, far wider than any screen.
        const QString name = QString(10000, u'T');
        model.setPhones({name, u"Küche"_s});
        model.setDialPhone(name);
        QCoreApplication::processEvents();
        auto* picker = find<QComboBox>(view, u"dialPhone"_s);
        // Index 1, because the first entry is the router's default, so the long name, first of the
        // phones, comes second.
        QCOMPARE(picker->currentIndex(), 1);
        QCOMPARE(picker->itemData(1).toString(), name);
        // The shown text is cut short with an ellipsis, while the item data keeps the full name.
        QVERIFY(picker->itemText(1).endsWith(u"…"_s));
        // Neither the size hint nor the width grows.
        QCOMPARE(view.sizeHint().width(), hint);
        QCOMPARE(view.width(), width);
        // Each field must start and end inside the window.
        for (const QString& field : {u"host"_s, u"user"_s, u"password"_s, u"dialPhone"_s}) {
            const QWidget* part = find<QWidget>(view, field);
            const QRect area(part->mapTo(&view, QPoint()), part->size());
            QVERIFY2(area.left() >= 0 && area.right() < view.width(), qPrintable(field));
        }
        ViewShots::save(&view, u"settings-long-phone-name"_s, 1);
    }

    // The picker holds the router default at index 0 and the phones after it; a chosen phone that
    // is not in the list leaves no item selected.
    void phonePicker()
    {
        FritzModel model;
        model.setDialPhone(u"Büro"_s); // not (yet) among the phones
        SettingsView view(model);
        view.show();
        auto* picker = find<QComboBox>(view, u"dialPhone"_s);
        QCOMPARE(picker->count(), 1);
        QCOMPARE(picker->itemText(0), u"Standard der FRITZ!Box"_s);
        // -1: the model's phone is not listed, so nothing is selected, not even the default.
        QCOMPARE(picker->currentIndex(), -1);

        model.setPhones({u"Wohnzimmer"_s, u"Küche"_s});
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->itemText(2), u"Küche"_s);
        QCOMPARE(picker->currentIndex(), -1);
        QCOMPARE(model.dialPhone(), u"Büro"_s); // stays until the user picks

        // Emitting activated directly acts as a user's pick: index 2 is the second phone, and
        // index 0 clears the choice to an empty string.
        picker->activated(2);
        QCOMPARE(model.dialPhone(), u"Küche"_s);
        picker->activated(0);
        QCOMPARE(model.dialPhone(), QString());
        model.setDialPhone(u"Wohnzimmer"_s);
        // A change in the model moves the selection, here to index 1.
        QCOMPARE(picker->currentIndex(), 1);
    }

    // Minutes since midnight and the matching time, e.g. 1395 = 23 × 60 + 15 gives 23:15; the rows
    // cover the whole range from 0 to 1439.
    void timeOfDay_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("time");
        QTest::newRow("default start") << 1320 << QTime(22, 0);
        QTest::newRow("default end") << 420 << QTime(7, 0);
        QTest::newRow("midnight") << 0 << QTime(0, 0);
        QTest::newRow("last minute") << 1439 << QTime(23, 59);
        QTest::newRow("quarter past eleven") << 1395 << QTime(23, 15);
    }
    // Converts both ways, so each row checks that timeOfDay and minutesOfDay undo each other.
    void timeOfDay()
    {
        QFETCH(int, minutes);
        QFETCH(QTime, time);
        QCOMPARE(SettingsView::timeOfDay(minutes), time);
        QCOMPARE(SettingsView::minutesOfDay(time), minutes);
    }

    // Values outside 0 to 1439 give the current time, neither a wrapped nor an invalid one.
    void timeOfDayOutOfRangeShowsNow()
    {
        for (const int minutes : {1440, -5, 100000}) {
            // One second before now, allowing for the clock to tick between the two calls.
            const QTime before = QTime::currentTime().addSecs(-1);
            const QTime shown = SettingsView::timeOfDay(minutes);
            QVERIFY(shown.isValid());
            QVERIFY(shown >= before || before.hour() == 23); // around midnight the day may turn
        }
    }

    // The from and to pickers show only while the scheduled switch is on; switching it off hides
    // them, but the model keeps their minutes.
    void schedulePickersShowOnlyWhileScheduled()
    {
        FritzModel model;
        // 1395 minutes is 23:15, the time the from picker shows; to keeps its default of 420,
        // which is 07:00.
        model.setDndFrom(1395);
        SettingsView view(model);
        view.show();
        auto* from = find<QTimeEdit>(view, u"dndFrom"_s);
        auto* to = find<QTimeEdit>(view, u"dndTo"_s);
        QVERIFY(!from->isVisible());
        QVERIFY(!to->isVisible());
        find<QCheckBox>(view, u"dndScheduled"_s)->click();
        QVERIFY(from->isVisible());
        QCOMPARE(from->time(), QTime(23, 15));
        QCOMPARE(to->time(), QTime(7, 0));
        to->setTime(QTime(6, 30));
        // 6:30 is 6 × 60 + 30 = 390 minutes.
        QCOMPARE(model.dndTo(), 390);
        find<QCheckBox>(view, u"dndScheduled"_s)->click();
        QVERIFY(!from->isVisible());
        QCOMPARE(model.dndFrom(), 1395); // hidden, not forgotten
        QCOMPARE(model.dndTo(), 390);
    }

    // Impossible stored times show what the model goes by: the defaults.
    void impossibleStoredTimesShowTheDefaults()
    {
        // Written straight into the settings before the model is made, bypassing its setters.
        Settings::shared().setValue(u"dndFrom"_s, -77);
        Settings::shared().setValue(u"dndTo"_s, 999999);
        FritzModel model;
        // The pickers show only while the schedule is on.
        model.setDndScheduled(true);
        SettingsView view(model);
        view.show();
        QCOMPARE(find<QTimeEdit>(view, u"dndFrom"_s)->time(), QTime(22, 0));
        QCOMPARE(find<QTimeEdit>(view, u"dndTo"_s)->time(), QTime(7, 0));
    }

    // The limit moves in steps of 50 GB from 0, shown as off, up to 5000; the down arrow is
    // disabled at 0 and the up arrow at 5000.
    void dataLimitStepper()
    {
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* stepper = find<Stepper>(view, u"monthlyLimitGB"_s);
        auto* label = find<Text>(view, u"monthlyLimitLabel"_s);
        // The arrows are child widgets of the stepper, named up and down.
        auto* up = find<QWidget>(*stepper, u"up"_s);
        auto* down = find<QWidget>(*stepper, u"down"_s);
        QCOMPARE(label->text(), u"Monatliches Datenlimit: aus"_s);
        QVERIFY(!down->isEnabled());
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(model.monthlyLimitGB(), 50);
        QCOMPARE(label->text(), u"Monatliches Datenlimit: 50 GB"_s);
        stepper->setFocus();
        // Arrow keys step as the buttons do: 50 becomes 100.
        QTest::keyClick(stepper, Qt::Key_Up);
        QCOMPARE(model.monthlyLimitGB(), 100);
        // Three steps down from 100 would reach -50; the stepper stops at 0.
        QTest::keyClick(stepper, Qt::Key_Down);
        QTest::keyClick(stepper, Qt::Key_Down);
        QTest::keyClick(stepper, Qt::Key_Down); // stops at 0
        QCOMPARE(model.monthlyLimitGB(), 0);
        QCOMPARE(label->text(), u"Monatliches Datenlimit: aus"_s);
        // When the model is set directly, the label and the arrows follow it.
        model.setMonthlyLimitGB(5000);
        QCOMPARE(label->text(), u"Monatliches Datenlimit: 5000 GB"_s);
        QVERIFY(!up->isEnabled());
    }

    // Screen readers meet the data limit as a spin button that reads as shown, and the schedule's
    // pickers with the time they show; a value a screen reader sets is stored as a user's.
    void limitAndTimesReadAsSpinButtons()
    {
        FritzModel model;
        model.setDndScheduled(true);
        SettingsView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* stepper = find<Stepper>(view, u"monthlyLimitGB"_s);
        // The stepper reports its value as displayed (off for 0) and has a value interface from 0
        // to 5000 in steps of 50.
        QAccessibleInterface* limit = QAccessible::queryAccessibleInterface(stepper);
        QCOMPARE(limit->role(), QAccessible::SpinBox);
        QCOMPARE(limit->text(QAccessible::Name), u"Monatliches Datenlimit"_s);
        QCOMPARE(limit->text(QAccessible::Value), u"aus"_s);
        QAccessibleValueInterface* number = limit->valueInterface();
        QVERIFY(number);
        QCOMPARE(number->currentValue().toInt(), 0);
        QCOMPARE(number->minimumValue().toInt(), 0);
        QCOMPARE(number->maximumValue().toInt(), 5000);
        QCOMPARE(number->minimumStepSize().toInt(), 50);

        stepper->setFocus();
        QTest::keyClick(stepper, Qt::Key_Up);
        QCOMPARE(limit->text(QAccessible::Value), u"50 GB"_s);
        QCOMPARE(number->currentValue().toInt(), 50);
        // 120 lies between the steps 100 and 150 and is nearer to 100, so 100 is stored.
        number->setCurrentValue(120); // the nearest step
        QCOMPARE(model.monthlyLimitGB(), 100);
        QCOMPARE(limit->text(QAccessible::Value), u"100 GB"_s);
        // The increase and decrease actions move by one step of 50, like the arrow keys.
        limit->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(model.monthlyLimitGB(), 150);
        QCOMPARE(find<Text>(view, u"monthlyLimitLabel"_s)->text(), u"Monatliches Datenlimit: 150 GB"_s);
        limit->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(model.monthlyLimitGB(), 100);

        // For both pickers the checks cover the accessible name, the displayed time, and the value
        // as minutes of the day from 0 to 1439 in steps of 1; 22:00, for instance, is 1320.
        for (const auto& [name, key, shown, minutes] : {std::tuple{u"Von"_s, u"dndFrom"_s, u"22:00"_s, 1320},
                                                        std::tuple{u"Bis"_s, u"dndTo"_s, u"07:00"_s, 420}}) {
            QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(find<QTimeEdit>(view, key));
            QCOMPARE(picker->role(), QAccessible::SpinBox);
            QCOMPARE(picker->text(QAccessible::Name), name);
            QCOMPARE(picker->text(QAccessible::Value), shown);
            QAccessibleValueInterface* time = picker->valueInterface();
            QVERIFY(time);
            QCOMPARE(time->currentValue().toInt(), minutes);
            QCOMPARE(time->minimumValue().toInt(), 0);
            QCOMPARE(time->maximumValue().toInt(), 24 * 60 - 1);
            QCOMPARE(time->minimumStepSize().toInt(), 1);
        }
        QAccessibleInterface* from =
            QAccessible::queryAccessibleInterface(find<QTimeEdit>(view, u"dndFrom"_s));
        // Setting 1395 through the accessible value stores it in the model, and the picker then
        // reads 23:15.
        from->valueInterface()->setCurrentValue(1395);
        QCOMPARE(model.dndFrom(), 1395);
        QCOMPARE(from->text(QAccessible::Value), u"23:15"_s);
    }

    // The wheel over any part of the form scrolls it, whatever control passes under the pointer:
    // nothing is stored and no control takes the focus. A control takes the wheel once it has the
    // keyboard focus.
    void wheelScrollsTheFormOverEveryControl()
    {
        FritzModel model;
        // Phones, the schedule and a limit make more controls show, so the form is taller than the
        // window and has a scroll range.
        model.setPhones({u"Wohnzimmer"_s, u"Küche"_s});
        model.setDndScheduled(true);
        model.setMonthlyLimitGB(250);
        SettingsView view(model);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* scroll = view.findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        // The form has to be scrollable, or no wheel turn could move it.
        QVERIFY(bar->maximum() > 0);
        // Snapshot of the settings before any turn; it must be unchanged at the end.
        const QByteArray stored = settingsFile();
        // The focus before the turns; no turn may move it.
        QWidget* const focused = QApplication::focusWidget();

        QSet<QByteArray> turned;
        // Each visible widget in the form is scrolled into view, and the wheel is turned at the
        // centre of its visible part.
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
            if (widget->isWindow() || !widget->isVisibleTo(&view))
                continue;
            // Zero margins, so the widget is scrolled just far enough to show.
            scroll->ensureWidgetVisible(widget, 0, 0);
            const QRect shown = QRect(widget->mapTo(scroll->viewport(), QPoint()), widget->size())
                                    .intersected(scroll->viewport()->rect());
            if (shown.isEmpty())
                continue;
            const QPoint at = scroll->viewport()->mapTo(&view, shown.center());
            if (view.childAt(at) != widget && !widget->isAncestorOf(view.childAt(at)))
                continue; // covered by a sibling, which has its own turn
            const int before = bar->value();
            // Scrolls down unless the bar is already at the bottom, so every turn has room to move
            // the bar.
            const bool down = before < bar->maximum();
            // A step of -1 scrolls down and +1 scrolls up.
            turnWheel(view, at, down ? -1 : 1);
            // The failure message names the widget, the widget actually under the pointer, and the
            // bar position.
            const QByteArray name = widget->metaObject()->className() +
                                    (u' ' + widget->objectName()).toUtf8() + " under " +
                                    view.childAt(at)->metaObject()->className() + " at " +
                                    QByteArray::number(before) + " of " + QByteArray::number(bar->maximum());
            QVERIFY2(down ? bar->value() > before : bar->value() < before, name.constData());
            QVERIFY2(QApplication::focusWidget() == focused, name.constData());
            // Records class names so the check after the loop can tell that each kind of control
            // was tried.
            turned << widget->metaObject()->className();
        }
        // At least one wheel turn must have gone over a control of each of these classes.
        for (const char* control :
             {"QSlider", "TimePicker", "QComboBox", "Stepper", "SegmentedPicker", "QCheckBox"})
            QVERIFY2(turned.contains(control), control);
        // Nothing was stored: the file, the default from time of 1320 and the limit of 250 are as
        // before.
        QCOMPARE(settingsFile(), stored);
        QCOMPARE(model.dndFrom(), 1320);
        QCOMPARE(model.monthlyLimitGB(), 250);

        // With the keyboard focus, the control itself takes the wheel.
        auto* opacity = view.findChild<QSlider*>();
        // Scrolled into view so that the turn lands on the slider.
        scroll->ensureWidgetVisible(opacity);
        opacity->setFocus();
        const int value = opacity->value();
        // A turn up over the focused slider changes its value instead of scrolling the form.
        turnWheel(view, opacity->mapTo(&view, opacity->rect().center()), 1);
        QVERIFY(opacity->value() != value);
    }

    // The test call button gives the model an active call that rings.
    void testCallButton()
    {
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* button = find<QPushButton>(view, u"simulateCall"_s);
        QCOMPARE(button->text(), u"Test-Anruf simulieren"_s);
        button->click();
        QVERIFY(model.activeCall().has_value());
        QVERIFY(model.isRinging());
    }

    // Checking the box writes an autostart entry that names this executable; unchecking it deletes
    // the file.
    void launchAtLoginWritesAndRemovesTheEntry()
    {
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* toggle = find<QCheckBox>(view, u"launchAtLogin"_s);
        QCOMPARE(toggle->text(), u"Bei Anmeldung starten"_s);
        QVERIFY(!toggle->isChecked());

        toggle->click();
        QVERIFY(Autostart::isEnabled());
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The entry must hold the path of the running program.
        QVERIFY(entry.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
        toggle->click();
        QVERIFY(!QFile::exists(Autostart::entryPath()));
        QVERIFY(!toggle->isChecked());
    }

    // The switch shows the entry on disk each time the window is shown, not only when the window
    // is built.
    void launchAtLoginShowsWhatIsOnDisk()
    {
        FritzModel model;
        SettingsView view(model);
        auto* toggle = find<QCheckBox>(view, u"launchAtLogin"_s);
        // The entry is made after the view is built but before it is shown.
        QVERIFY(Autostart::enable(u"/usr/bin/zorvane"_s));
        view.show();
        QVERIFY(toggle->isChecked());
        view.hide();
        QFile entry(Autostart::entryPath());
        QVERIFY(entry.open(QIODevice::Append));
        entry.write("Hidden=true\n"); // switched off by the desktop's own settings
        entry.close();
        view.show();
        // Hidden=true marks a desktop entry as removed, so the switch shows off.
        QVERIFY(!toggle->isChecked());
    }

    // A failed registration sets the switch back to the entry's real state, and that reset is
    // carried out in turn: an entry the desktop does not start is removed.
    void launchAtLoginFailureResetsTheSwitch_data()
    {
        // leftEntry says whether a broken symlink sits where the entry belongs, or a plain file
        // sits where its folder belongs.
        QTest::addColumn<bool>("leftEntry");
        QTest::newRow("no folder") << false;
        QTest::newRow("entry that cannot be written") << true;
    }
    void launchAtLoginFailureResetsTheSwitch()
    {
        QFETCH(bool, leftEntry);
        FritzModel model;
        SettingsView view(model);
        view.show();
        auto* toggle = find<QCheckBox>(view, u"launchAtLogin"_s);
        const QString entry = Autostart::entryPath();
        const QString folder = QFileInfo(entry).absolutePath();
        // Starts without the autostart folder.
        QDir(folder).removeRecursively();
        // A temporary folder whose gone subfolder never exists, so the link's target is missing.
        QTemporaryDir elsewhere;
        if (leftEntry) {
            // Points into a folder that is not there: not started by the desktop, not writable.
            QVERIFY(QDir().mkpath(folder));
            // QFile::link makes a symlink at the entry's path that points to the missing target.
            QVERIFY(QFile::link(elsewhere.filePath(u"gone/zorvane.desktop"_s), entry));
        } else {
            // A file where the autostart folder belongs: the entry cannot be written.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // Neither setup counts as enabled before the click.
        QVERIFY(!Autostart::isEnabled());
        toggle->click();
        // The failed write leaves the switch unchecked.
        QVERIFY(!toggle->isChecked());
        // The broken link is removed as part of carrying out the reset.
        QVERIFY(!QFileInfo(entry).isSymLink());
        // Removes the folder or the blocking file so that later cases can write entries.
        QVERIFY(leftEntry ? QDir(folder).removeRecursively() : QFile::remove(folder));
    }

    // The data tags double as screenshot names; appearance 1 is light and 2 is dark, and
    // withPassword chooses a filled form or the defaults.
    void pictures_data()
    {
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<int>("appearance");
        QTest::newRow("settings-light") << true << 1;
        QTest::newRow("settings-dark") << true << 2;
        QTest::newRow("settings-empty-light") << false << 1;
        QTest::newRow("settings-empty-dark") << false << 2;
    }
    void pictures()
    {
        QFETCH(bool, withPassword);
        QFETCH(int, appearance);
        FritzModel model;
        if (withPassword) {
            model.setHost(u"192.168.178.1"_s);
            model.setUser(u"fritz4711"_s);
            model.setPassword(u"Kennwort1"_s);
            model.setPhones({u"Wohnzimmer"_s, u"Küche"_s});
            model.setDndScheduled(true);
            model.setMonthlyLimitGB(250);
        }
        if (withPassword) // settled before the next case
            QTRY_COMPARE(StoredPassword::read(), u"Kennwort1"_s);
        SettingsView view(model);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // ViewShots::save returns the path of its picture, and the full-form picture goes beside
        // it with -full added.
        const QString path = ViewShots::save(&view, name, appearance);
        // The whole form, beyond the window's height.
        QWidget* form = view.findChild<QScrollArea*>()->widget();
        // Grabbing the scroll area's widget takes the form at its full height, including the parts
        // scrolled out of view.
        QVERIFY(form->grab().save(QFileInfo(path).path() + u'/' + name + u"-full.png"_s));
    }
};

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsView)
#include "TestSettingsView.moc"
