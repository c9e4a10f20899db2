#include "model/HomeFixture.h"
#include "model/Settings.h"
#include "model/WLANRules.h"
#include "support/QRReader.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/look/Look.h"
#include "ui/tabs/WLANRow.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/WrappedText.h"
#include "ui/windows/QRCodeView.h"
#include "ui/windows/QRWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using WLAN = FakeHome::WLAN;

namespace {

const QList<WLAN> household{{u"Zuhause"_s, true, u"2400"_s, u"11i"_s, u"geheim;1"_s},
                            {u"Zuhause 5"_s, true, u"5000"_s, u"11i"_s, u"fünf Gigahertz"_s},
                            {u"Gäste"_s, true, u"2400"_s, u"11i"_s, u"willkommen"_s}};

QList<WLANInfo> infos(const QString& guests)
{
    QList<WLANInfo> list;
    for (int i = 0; i < guests.size(); ++i)
        list.append({.id = i + 1, .ssid = u"W"_s + QString::number(i + 1), .isGuest = guests[i] == u'g'});
    return list;
}

// A model on the fake router with the household's WLANs loaded.
struct Household
{
    HomeFixture f;

    explicit Household(const QList<WLAN>& wlans = household)
    {
        f.home.setWLANs(wlans);
        f.model.setWlanCount(int(wlans.size()));
        HomeFixture::await(f.model.loadWLANs());
    }
};

// The household and the window for it.
struct Rig : Household
{
    QRWindow window{f.model};

    using Household::Household;
    void open()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    template <class T> T* find(const QString& name) { return window.findChild<T*>(name); }
    QString ssid() { return find<Text>(u"ssid"_s)->text(); }
    bool showsCode() { return find<QWidget>(u"result"_s)->isVisible(); }
    bool showsError() { return find<QWidget>(u"failure"_s)->isVisible(); }
    bool spins() { return find<Spinner>(u"spinner"_s)->isVisible(); }
    WrappedText* passwordText() { return find<WrappedText>(u"password"_s); }
    QString password() { return passwordText()->text(); }
    QPushButton* reveal() { return find<QPushButton>(u"reveal"_s); }
    QByteArray scanned(int appearance) { return QRReader::read(ViewShots::grab(&window, appearance)); }
};

// The model's code has no margin: the view gives it four modules of white or more, on white
// whatever the palette, and draws every module as a sharp square as the model drew it.
void verifyDrawnCode(const QImage& grabbed, const QImage& model)
{
    const QImage shot = grabbed.convertToFormat(QImage::Format_RGB32);
    const int ratio = int(shot.devicePixelRatio());
    // Inside the 10-point padding, clear of the square's rounded corners.
    const int inset = 10 * ratio;
    QRect dark;
    for (int y = inset; y < shot.height() - inset; ++y)
        for (int x = inset; x < shot.width() - inset; ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                dark |= QRect(x, y, 1, 1);
    QVERIFY(!dark.isEmpty());
    // The finder pattern in the top-left corner is seven modules wide.
    int run = 0;
    while (qGray(shot.pixel(dark.left() + run, dark.top())) < 128)
        ++run;
    QCOMPARE(run % 7, 0);
    const int module = run / 7;
    QVERIFY(dark.left() - inset >= 4 * module);
    QVERIFY(dark.top() - inset >= 4 * module);
    QVERIFY(shot.width() - 1 - dark.right() - inset >= 4 * module);
    QVERIFY(shot.height() - 1 - dark.bottom() - inset >= 4 * module);
    const auto grid = QRCodeView::grid(model);
    QCOMPARE(dark.width(), grid.count * module);
    QCOMPARE(dark.height(), grid.count * module);
    for (int y = inset; y < shot.height() - inset; ++y)
        for (int x = inset; x < shot.width() - inset; ++x) {
            bool drawn = false;
            if (dark.contains(x, y)) {
                const int column = (x - dark.left()) / module;
                const int row = (y - dark.top()) / module;
                drawn = qGray(model.pixel(column * grid.module + grid.module / 2,
                                          row * grid.module + grid.module / 2)) < 128;
            }
            QCOMPARE(shot.pixel(x, y), drawn ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
}

} // namespace

class TestQRWindow : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }
    void init() { SettingsSandbox::clear(); }

    void choosesStoredThenFirstGuest_data()
    {
        QTest::addColumn<QString>("kinds"); // one letter per WLAN: b band, g guest
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen"); // 0: none
        QTest::newRow("stored band") << "bbg" << 2 << 2;
        QTest::newRow("stored guest") << "bgg" << 3 << 3;
        QTest::newRow("never stored: first guest") << "bbgg" << 0 << 3;
        QTest::newRow("gone: first guest") << "bgbg" << 9 << 2;
        QTest::newRow("gone, no guest") << "bb" << 9 << 0;
        QTest::newRow("no WLANs") << "" << 1 << 0;
    }
    void choosesStoredThenFirstGuest()
    {
        QFETCH(QString, kinds);
        QFETCH(int, stored);
        QFETCH(int, chosen);
        const auto wlan = QRWindow::choose(infos(kinds), stored);
        QCOMPARE(wlan ? wlan->id : 0, chosen);
    }

    // What a phone camera reads from the window, in either palette, with nothing added.
    void codeScansInBothPalettes_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 1;
        QTest::newRow("dark") << 2;
    }
    void codeScansInBothPalettes()
    {
        QFETCH(int, appearance);
        Rig rig;
        Settings::shared().setValue(WLANRow::qrKey, 2);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QCOMPARE(rig.ssid(), u"Zuhause 5"_s);
        const auto code = WLANRules::joinCode(u"Zuhause 5"_s, u"11i"_s, u"fünf Gigahertz"_s).payload.toUtf8();
        QCOMPARE(rig.scanned(appearance), code);
        verifyDrawnCode(ViewShots::grab(rig.find<QRCodeView>(u"code"_s), appearance),
                        WLANRules::qrImage(code));
        ViewShots::save(&rig.window, appearance == 1 ? u"qr-window-light"_s : u"qr-window-dark"_s,
                        appearance);
        QCOMPARE(rig.window.windowTitle(), u"WLAN-Zugang"_s);
        QVERIFY(rig.window.width() >= 340);
    }

    // However long the name and key the router sends, the window keeps its width; the code holds them whole.
    void longNameKeepsTheWidth()
    {
        Rig usual;
        Settings::shared().setValue(WLANRow::qrKey, 1);
        usual.open();
        QTRY_VERIFY(usual.showsCode());
        const int width = usual.window.width();

        const QString ssid = QString(300, u'S');
        const QString key = QString(63, u'k');
        Rig rig({{ssid, true, u"2400"_s, u"11i"_s, key}});
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QCOMPARE(rig.password(), key);
        QCoreApplication::processEvents();
        QCOMPARE(rig.window.width(), width);
        for (const QString& name : {u"ssid"_s, u"passwordRow"_s}) {
            const QWidget* part = rig.find<QWidget>(name);
            QVERIFY(rig.window.rect().contains(QRect(part->mapTo(&rig.window, QPoint()), part->size())));
        }
        ViewShots::save(&rig.window, u"qr-window-long-name"_s, 1);
        QCOMPARE(rig.scanned(1), WLANRules::joinCode(ssid, u"11i"_s, key).payload.toUtf8());
    }

    // Someone typing the key into a television or a printer needs it whole, at every length a
    // key can have: wrapped inside the window's width, every line in view, nothing cut off.
    void revealedKeyShowsWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("8 characters") << u"Wq7xK2mP"_s;
        QTest::newRow("20 characters") << u"Wq7xK2mP9vL4nR8tY3bH"_s;
        QTest::newRow("63 characters")
            << u"Wq7xK2mP9vL4nR8tY3bH6jF1cZ5sD0gQ2wE4rT6yU8iO1pA3sD5fG7hJ9kL2zX4"_s;
        QTest::newRow("64 hex digits")
            << u"8f3a1c9e5b7d2f4a6c8e0b1d3f5a7c9e2b4d6f8a0c1e3b5d7f9a2c4e6b8d0f1a"_s;
    }
    void revealedKeyShowsWhole()
    {
        QFETCH(QString, key);
        Rig rig({{u"Zuhause"_s, true, u"2400"_s, u"11i"_s, key}});
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        const int width = rig.window.width();
        const QSize code = rig.find<QRCodeView>(u"code"_s)->size();
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);

        WrappedText* shown = rig.passwordText();
        QCOMPARE(shown->text(), key);
        // The window lays itself out anew over a few turns of the event loop.
        QTRY_VERIFY(shown->height() >= shown->document()->size().height());
        QCOMPARE(rig.window.width(), width);
        QCOMPARE(rig.find<QRCodeView>(u"code"_s)->size(), code);
        const auto placed = [&rig](const QWidget* part) {
            return QRect(part->mapTo(&rig.window, QPoint()), part->size());
        };
        QVERIFY(rig.window.rect().contains(placed(shown)));
        QVERIFY(!placed(shown).intersects(placed(rig.reveal())));
        // Every line as laid out lies inside the text's visible area: nothing to scroll to.
        QCOMPARE(shown->verticalScrollBar()->maximum(), 0);
        QCOMPARE(shown->horizontalScrollBar()->maximum(), 0);
        const QTextLayout* lines = shown->document()->firstBlock().layout();
        QString joined;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            QVERIFY(line.y() + line.height() <= shown->viewport()->height());
            QVERIFY(line.naturalTextWidth() <= shown->viewport()->width());
            joined += key.mid(line.textStart(), line.textLength());
        }
        QCOMPARE(joined, key);
        QCOMPARE(lines->lineCount() > 1, key.size() > 20);
        ViewShots::save(&rig.window, u"qr-window-key-%1-light"_s.arg(key.size()), 1);
        ViewShots::save(&rig.window, u"qr-window-key-%1-dark"_s.arg(key.size()), 2);
    }

    // The key is read and walked like the line of text it was: named by what it shows, in the
    // Tab order before its button.
    void keyReadsAsText()
    {
        Rig rig;
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(rig.passwordText());
        QCOMPARE(read->role(), QAccessible::StaticText);
        QCOMPARE(read->text(QAccessible::Name), u"geheim;1"_s);
        QVERIFY(read->state().focusable);
        rig.passwordText()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rig.passwordText(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.reveal());
        QTest::keyClick(rig.reveal(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), rig.passwordText());
    }

    // Opened as the program opens it, the window hands the keyboard to its first control once the
    // code is there: no Tab needed before Space or Return work.
    void opensWithItsFirstControlFocused_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Space") << Qt::Key_Space;
        QTest::newRow("Return") << Qt::Key_Return;
    }
    void opensWithItsFirstControlFocused()
    {
        QFETCH(Qt::Key, key);
        Household home;
        Settings::shared().setValue(WLANRow::qrKey, 1);
        ZorvaneApp app(home.f.model);
        app.openWindow(u"qr"_s);
        QWidget* window = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown->findChild<QRWindow*>())
                window = shown;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(window->findChild<QWidget*>(u"result"_s)->isVisible());
        auto* reveal = window->findChild<QPushButton*>(u"reveal"_s);
        QCOMPARE(QApplication::focusWidget(), reveal);
        QTest::keyClick(window->windowHandle(), key);
        QCOMPARE(window->findChild<WrappedText*>(u"password"_s)->text(), u"geheim;1"_s);
        QCOMPARE(QApplication::focusWidget(), reveal);
    }

    void passwordOnRequestOnly()
    {
        Rig rig;
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QVERIFY(rig.find<QWidget>(u"passwordRow"_s)->isVisible());
        QCOMPARE(rig.password(), QString(12, QChar(0x2022)));
        QCOMPARE(rig.reveal()->text(), u"Kennwort zeigen"_s);
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QCOMPARE(rig.password(), u"geheim;1"_s);
        QCOMPARE(rig.reveal()->text(), u"Verbergen"_s);
        QVERIFY(rig.passwordText()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QCOMPARE(rig.password(), QString(12, QChar(0x2022)));

        // Shown once, it is still in no stored setting.
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QTest::qWait(20);
        Settings::shared().flush();
        QSettings stored(u"Zorvane"_s, u"Zorvane"_s);
        QFile file(stored.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("geheim"));
        for (const QString& key : stored.allKeys())
            QVERIFY(!stored.value(key).toString().contains(u"geheim"_s));
    }

    void openWLANHasNoPasswordRow()
    {
        Rig rig({{u"Café"_s, true, u"2400"_s, u"None"_s, u"ignored"_s}});
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QCOMPARE(rig.ssid(), u"Café"_s);
        QVERIFY(!rig.find<QWidget>(u"passwordRow"_s)->isVisible());
        QCOMPARE(rig.scanned(2), u"WIFI:T:nopass;S:Café;;"_s.toUtf8());
    }

    void noWLANFound()
    {
        Rig rig({{u"Zuhause"_s, true, u"2400"_s, u"11i"_s, u"pw"_s},
                 {u"Zuhause 5"_s, true, u"5000"_s, u"11i"_s, u"pw"_s}});
        Settings::shared().setValue(WLANRow::qrKey, 7);
        rig.open();
        QVERIFY(rig.showsError());
        QCOMPARE(rig.find<Text>(u"error"_s)->text(), u"Kein WLAN gefunden"_s);
        QCOMPARE(rig.find<Text>(u"error"_s)->tone(), Look::Tone::Orange);
        QVERIFY(!rig.spins());
        ViewShots::save(&rig.window, u"qr-window-nowlan-dark"_s, 2);
    }

    void spinnerThenRouterError()
    {
        Rig rig;
        rig.f.home.fail(FakeHome::wlanURL(3), u"GetSecurityKeys"_s, u"820"_s);
        rig.open();
        QVERIFY(rig.spins());
        ViewShots::save(&rig.window, u"qr-window-loading-light"_s, 1);
        QTRY_VERIFY(rig.showsError());
        QCOMPARE(rig.find<Text>(u"error"_s)->text(), TR064Error::upnp(u"820"_s).message());
        QVERIFY(!rig.spins());
        ViewShots::save(&rig.window, u"qr-window-error-light"_s, 1);
    }

    // Another WLAN's QR button pressed while the window is open: the window follows, and the
    // code on screen stays until the next has loaded.
    void followsTheStoredWLAN()
    {
        Rig rig;
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QCOMPARE(rig.password(), u"geheim;1"_s);

        rig.f.router.setFault(FakeHome::wlanURL(2), FakeRouter::Fault::None, 300);
        Settings::shared().setValue(WLANRow::qrKey, 2);
        QCOMPARE(rig.ssid(), u"Zuhause"_s);
        QVERIFY(rig.showsCode());
        QTRY_COMPARE(rig.ssid(), u"Zuhause 5"_s);
        QCOMPARE(rig.password(), QString(12, QChar(0x2022)));
        QCOMPARE(rig.scanned(1), u"WIFI:T:WPA;S:Zuhause 5;P:fünf Gigahertz;;"_s.toUtf8());
    }

    // A code on screen always belongs to the WLAN the window was asked for: when the next load
    // fails, its error takes the place of the earlier code and of its revealed password.
    void failedLoadReplacesTheCode_data()
    {
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("key refused") << 2 << u"GetSecurityKeys"_s << TR064Error::upnp(u"820"_s).message();
        QTest::newRow("name refused") << 2 << u"GetInfo"_s << TR064Error::upnp(u"820"_s).message();
        // Neither the stored WLAN nor a guest WLAN is there any more.
        QTest::newRow("no WLAN") << 7 << QString() << u"Kein WLAN gefunden"_s;
    }
    void failedLoadReplacesTheCode()
    {
        QFETCH(int, next);
        QFETCH(QString, action);
        QFETCH(QString, error);
        Rig rig;
        Settings::shared().setValue(WLANRow::qrKey, 3);
        rig.open();
        QTRY_VERIFY(rig.showsCode());
        QTest::mouseClick(rig.reveal(), Qt::LeftButton);
        QCOMPARE(rig.password(), u"willkommen"_s);

        if (action.isEmpty()) {
            rig.f.home.setWLANs(household.first(2));
            rig.f.model.setWlanCount(2);
            HomeFixture::await(rig.f.model.loadWLANs());
        } else {
            rig.f.home.fail(FakeHome::wlanURL(next), action, u"820"_s);
        }
        Settings::shared().setValue(WLANRow::qrKey, next);
        QTRY_VERIFY(rig.showsError());
        QVERIFY(!rig.showsCode());
        QCOMPARE(rig.find<Text>(u"error"_s)->text(), error);
        QVERIFY(rig.scanned(1).isEmpty());

        // Back to a WLAN that loads: its code, its password hidden again.
        rig.f.home.setWLANs(household);
        rig.f.model.setWlanCount(3);
        HomeFixture::await(rig.f.model.loadWLANs());
        rig.f.home.heal(FakeHome::wlanURL(next), action);
        Settings::shared().setValue(WLANRow::qrKey, 1);
        QTRY_VERIFY(rig.showsCode());
        QCOMPARE(rig.ssid(), u"Zuhause"_s);
        QCOMPARE(rig.password(), QString(12, QChar(0x2022)));
    }

    // The user turns from a slow WLAN to another: the slow answer, arriving last, is dropped.
    void supersededLoadIsDropped()
    {
        Rig rig;
        rig.f.router.setFault(FakeHome::wlanURL(1), FakeRouter::Fault::None, 600);
        Settings::shared().setValue(WLANRow::qrKey, 1);
        rig.open();
        Settings::shared().setValue(WLANRow::qrKey, 3);
        QTRY_COMPARE(rig.ssid(), u"Gäste"_s);
        QTest::qWait(1500);
        QCOMPARE(rig.ssid(), u"Gäste"_s);
        QCOMPARE(rig.scanned(2), u"WIFI:T:WPA;S:Gäste;P:willkommen;;"_s.toUtf8());
    }
};

QTEST_MAIN(TestQRWindow)
#include "TestQRWindow.moc"
