#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/OffscreenScreen.h"
#include "support/SettingsSandbox.h"
#include "support/StoredPassword.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/ContentWindow.h"
#include "ui/widgets/KeyboardNavigation.h"
#include "ui/windows/LogView.h"
#include "ui/windows/QRWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The part of `widget` its parents do not cut off, in its own coordinates.
QRect uncut(const QWidget& widget)
{
    QRect part = widget.rect();
    for (const QWidget* inner = &widget; !inner->isWindow(); inner = inner->parentWidget()) {
        const QWidget* parent = inner->parentWidget();
        part &= parent->rect().translated(-widget.mapTo(parent, QPoint(0, 0)));
    }
    return part;
}

// What the keyboard works on in `widget`: a list's current row, or the widget as a whole.
QRect focusedPart(const QWidget& widget)
{
    if (const auto* list = qobject_cast<const QAbstractItemView*>(&widget);
        list && list->currentIndex().isValid())
        return list->visualRect(list->currentIndex()).translated(list->viewport()->pos());
    return widget.rect();
}

// The focused part of `widget` is in view, as much of it as the room of its parents allows.
bool inView(const QWidget& widget)
{
    const QRect part = focusedPart(widget);
    QSize room = part.size();
    for (const QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget())
        room = room.boundedTo(parent->size());
    return (uncut(widget) & part).size() == room;
}

// The windows the program shows, by the name of the table.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const bool match = (name == u"menu-window"_s && window->findChild<MenuView*>()) ||
                           (name == u"settings"_s && window->findChild<SettingsView*>()) ||
                           (name == u"log"_s && qobject_cast<LogView*>(window)) ||
                           (name == u"qr"_s && window->findChild<QRWindow*>());
        if (match)
            return window;
    }
    return nullptr;
}

} // namespace

// Small laptop and netbook screens, and larger ones at high scaling, leave fewer logical pixels than a window
// is designed for: each window lies within the screen, each of its controls can be reached and
// is in view when the keyboard gets to it, and on a large screen nothing changes.
class TestSmallScreens : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    std::unique_ptr<FritzModel> m_model;

    static bool large(QSize screen) { return screen.height() >= 1000; }

    // Walks the window's focus chain with Tab: every control it stops at is in view, as much of
    // it as the room around it allows, and `last`, far down the window, is reached.
    static void everyControlInViewByTab(QWidget* window, const QString& last)
    {
        const QList<QWidget*> stops = KeyboardNavigation::tabStops(window);
        QSet<QString> reached;
        for (qsizetype press = 0; press <= stops.size(); ++press) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            QCOMPARE(focused->window(), window);
            reached << focused->objectName();
            QVERIFY2(inView(*focused), qPrintable(focused->objectName() + u" is out of view"_s));
        }
        QVERIFY2(reached.contains(last), qPrintable(last));
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void init()
    {
        SettingsSandbox::clear();
        StoredPassword::clear();
        m_model = std::make_unique<FritzModel>();
        // The tallest menu: the phone tab with messages and calls, a ringing call, a flashed message.
        SampleData::fill(*m_model);
        SampleData::ringSampleCall(*m_model);
        m_model->setMonitorState(CallMonitor::State::connected());
        m_model->setLastMessage(u"WLAN „Zuhause-Gast“: eingeschaltet"_s);
        m_model->setPassword(u"geheim"_s);
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::phone));
    }

    void cleanup()
    {
        QTRY_COMPARE(StoredPassword::read(), m_model->password());
        m_model.reset();
    }

    void screens_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize screen : {QSize(1024, 600), QSize(960, 540), QSize(800, 480), QSize(1920, 1080)})
            QTest::newRow(qPrintable(u"%1x%2"_s.arg(screen.width()).arg(screen.height()))) << screen;
    }

    // The menu beside the tray icon: header, tab bar and footer stay, the tab's content scrolls.
    void trayMenu_data() { screens_data(); }
    void trayMenu()
    {
        QFETCH(QSize, screen);
        OffscreenScreen::resize(screen);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        MenuWindow window(new MenuView(*m_model, [](const QString&) {}));
        const QRect icon(area.right() - 40, area.top(), 22, 22);
        window.open(icon);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* view = window.findChild<MenuView*>();
        QVERIFY(area.contains(window.geometry()));
        const int natural = view->heightForWidth(370);
        auto* content = view->findChild<QScrollArea*>(u"content"_s);
        QVERIFY(content);
        if (large(screen)) {
            QCOMPARE(window.size(), QSize(370, natural));
            QCOMPARE(content->verticalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(window.height() < natural);
            QVERIFY(content->verticalScrollBar()->maximum() > 0);
        }
        for (const QString& text : {u"Einstellungen …"_s, u"FRITZ!Box öffnen"_s, u"Beenden"_s}) {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* candidate : view->findChildren<QAbstractButton*>())
                if (candidate->text() == text)
                    button = candidate;
            QVERIFY2(button, qPrintable(text));
            QCOMPARE(uncut(*button), button->rect());
        }
        everyControlInViewByTab(&window, u"quit"_s);
    }

    // The menu as a window of its own (no tray) and the program's other windows.
    void windows_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<QString>("last"); // a control far down the window that Tab reaches
        for (const QSize screen : {QSize(1024, 600), QSize(960, 540), QSize(800, 480), QSize(1920, 1080)}) {
            const QString size = u"%1x%2 "_s.arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(size + u"menu-window"_s))
                << screen << u"menu-window"_s << QSize() << u"quit"_s;
            QTest::newRow(qPrintable(size + u"settings"_s))
                << screen << u"settings"_s << QSize(480, 700) << u"launchAtLogin"_s;
            QTest::newRow(qPrintable(size + u"log"_s)) << screen << u"log"_s << QSize(640, 520) << u"lines"_s;
            QTest::newRow(qPrintable(size + u"qr"_s)) << screen << u"qr"_s << QSize() << QString();
        }
    }
    void windows()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, window);
        QFETCH(QSize, designed);
        QFETCH(QString, last);
        OffscreenScreen::resize(screen);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        ZorvaneApp app(*m_model); // without a tray its menu comes up as a window
        if (window != u"menu-window"_s)
            app.openWindow(window);
        QWidget* shown = nullptr;
        QTRY_VERIFY((shown = shownWindow(window)));
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QVERIFY2(area.contains(shown->frameGeometry()),
                 qPrintable(u"frame %1,%2 %3x%4"_s.arg(shown->frameGeometry().x())
                                .arg(shown->frameGeometry().y())
                                .arg(shown->frameGeometry().width())
                                .arg(shown->frameGeometry().height())));
        if (auto* content = qobject_cast<ContentWindow*>(shown); content && !designed.isValid())
            designed = ContentWindow::fitting(*content->content());
        if (large(screen))
            QCOMPARE(shown->size(), designed);
        else
            QCOMPARE(shown->width(), designed.width());
        if (!last.isEmpty())
            everyControlInViewByTab(shown, last);
    }
};

QTEST_MAIN(TestSmallScreens)
#include "TestSmallScreens.moc"
