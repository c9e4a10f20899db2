#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuView.h"
#include "ui/settings/SettingsView.h"
#include "ui/windows/LogView.h"
#include "ui/windows/QRWindow.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The program's visible windows of type `View` (the view is the window's root).
template <class View> QList<QWidget*> shown()
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (qobject_cast<View*>(window) || window->findChild<View*>()))
            found << window;
    return found;
}

} // namespace

// On the offscreen platform there is no tray: the program as it runs on a desktop without one.
class TestZorvaneApp : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }

    // The menu is an ordinary window "Zorvane" at once, and showing it again raises that one.
    void withoutTrayTheMenuIsAWindow()
    {
        FritzModel model;
        ZorvaneApp app(model);
        QTRY_COMPARE(shown<MenuView>().size(), 1);
        QWidget* menu = shown<MenuView>().first();
        QCOMPARE(menu->windowTitle(), u"Zorvane"_s);
        QCOMPARE(menu->width(), 370);
        app.showMenu();
        QCOMPARE(shown<MenuView>(), QList<QWidget*>{menu});
        // The menu's appearance choice holds for this window as for the tray's menu.
        Settings::shared().setValue(Look::appearanceKey, 2);
        QVERIFY(Look::isDark(menu->palette()));
        Settings::shared().setValue(Look::appearanceKey, 1);
        QVERIFY(!Look::isDark(menu->palette()));
    }

    void windowsByIdOnceEach()
    {
        FritzModel model;
        ZorvaneApp app(model);
        app.openWindow(u"settings"_s);
        app.openWindow(u"settings"_s);
        QCOMPARE(shown<SettingsView>().size(), 1);
        QCOMPARE(shown<SettingsView>().first()->windowTitle(), u"Zorvane Einstellungen"_s);
        QCOMPARE(shown<SettingsView>().first()->size(), QSize(480, 700));

        app.openWindow(u"log"_s);
        QCOMPARE(shown<LogView>().size(), 1);
        QWidget* log = shown<LogView>().first();
        QCOMPARE(log->windowTitle(), u"Ereignisprotokoll"_s);
        QCOMPARE(log->size(), QSize(640, 520));

        QPointer<QWidget> closed = log;
        log->close();
        QTRY_VERIFY(closed.isNull());
        app.openWindow(u"log"_s);
        QCOMPARE(shown<LogView>().size(), 1);

        // The QR window is made afresh after each close, so it loads the WLAN asked for then.
        app.openWindow(u"qr"_s);
        QCOMPARE(shown<QRWindow>().size(), 1);
        QPointer<QWidget> qr = shown<QRWindow>().first();
        QCOMPARE(qr->windowTitle(), u"WLAN-Zugang"_s);
        qr->close();
        QTRY_VERIFY(qr.isNull());
        app.openWindow(u"qr"_s);
        QCOMPARE(shown<QRWindow>().size(), 1);
    }
};

QTEST_MAIN(TestZorvaneApp)
#include "TestZorvaneApp.moc"
