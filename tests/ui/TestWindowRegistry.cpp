#include "ui/app/WindowRegistry.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

using namespace Qt::StringLiterals;

class TestWindowRegistry : public QObject
{
    Q_OBJECT

    int m_made = 0;

    QWidget* makeContent()
    {
        ++m_made;
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        layout->addWidget(new QLabel(u"Inhalt"_s));
        return view;
    }

private slots:
    void init() { m_made = 0; }

    // Asking again raises the same window; closing deletes it, and the next request makes a
    // fresh one. The program's icon is read for the first window, not before.
    void singleInstance()
    {
        WindowRegistry windows;
        windows.add(u"settings"_s, {u"Zorvane Einstellungen"_s, [this] { return makeContent(); }, {}});
        QCOMPARE(windows.window(u"settings"_s), nullptr);
        QCOMPARE(m_made, 0);
        QVERIFY(QGuiApplication::windowIcon().isNull());

        QPointer<QWidget> first = windows.open(u"settings"_s);
        QVERIFY(first);
        QVERIFY(first->isWindow());
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), u"Zorvane Einstellungen"_s);
        QVERIFY(first->windowIcon().availableSizes().contains(QSize(48, 48)));
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), first->windowIcon().cacheKey());
        first->showMinimized();
        QCOMPARE(windows.open(u"settings"_s), first.data());
        QCOMPARE(m_made, 1);
        QVERIFY(!first->isMinimized());

        QVERIFY(first->close());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(windows.window(u"settings"_s), nullptr);
        QVERIFY(windows.open(u"settings"_s));
        QCOMPARE(m_made, 2);
    }

    void sizes()
    {
        WindowRegistry windows;
        windows.add(u"log"_s, {u"Ereignisprotokoll"_s, [this] { return makeContent(); }, QSize(640, 520)});
        windows.add(u"qr"_s, {u"WLAN-Zugang"_s, [this] { return makeContent(); }, {}});

        QWidget* log = windows.open(u"log"_s);
        QCOMPARE(log->size(), QSize(640, 520));
        QVERIFY(log->maximumSize() != log->minimumSize());

        QWidget* qr = windows.open(u"qr"_s);
        QCOMPARE(qr->size(), qr->findChild<QLabel*>()->parentWidget()->sizeHint());
        QCOMPARE(qr->minimumSize(), qr->maximumSize());

        // A view that fixed its own size (a scrolling form) keeps it.
        windows.add(u"settings"_s, {u"Zorvane Einstellungen"_s,
                                    [this] {
                                        QWidget* view = makeContent();
                                        view->setFixedSize(480, 700);
                                        return view;
                                    },
                                    {}});
        QCOMPARE(windows.open(u"settings"_s)->size(), QSize(480, 700));
    }

    // A window of fixed size tells the window manager so: the same least and greatest size, and
    // no maximise button; one that can be resized keeps the desktop's usual buttons.
    void fixedWindowsOfferNoMaximise_data()
    {
        QTest::addColumn<QSize>("size"); // opening size of a resizable window
        QTest::addColumn<bool>("fixed");
        QTest::newRow("fixed to its content") << QSize() << true;
        QTest::newRow("resizable") << QSize(640, 520) << false;
    }
    void fixedWindowsOfferNoMaximise()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fixed);
        WindowRegistry windows;
        windows.add(u"window"_s, {u"Fenster"_s, [this] { return makeContent(); },
                                  size.isValid() ? std::optional(size) : std::nullopt});
        QWidget* window = windows.open(u"window"_s);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->minimumSize() == window->maximumSize(), fixed);
        const Qt::WindowFlags flags = window->windowHandle()->flags();
        QVERIFY(flags.testFlag(Qt::Window));
        if (fixed) {
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            for (const auto kept : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                    Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint})
                QVERIFY(flags.testFlag(kept));
        } else {
            QVERIFY(!flags.testFlag(Qt::CustomizeWindowHint)); // the platform's own buttons, maximise too
        }
    }

    // A view of fixed width whose height follows its content, as the menu: the window keeps the
    // width, takes the height the wrapped text needs there, and grows with the content.
    void followsTheContent()
    {
        WindowRegistry windows;
        QPointer<QVBoxLayout> column;
        windows.add(u"menu"_s, {u"Zorvane"_s,
                                [&column] {
                                    auto* view = new QWidget;
                                    view->setFixedWidth(200);
                                    column = new QVBoxLayout(view);
                                    auto* text = new QLabel(QString(40, u'x').replace(u"xxxx"_s, u"xxx "_s));
                                    text->setWordWrap(true);
                                    column->addWidget(text);
                                    return view;
                                },
                                {}});
        QWidget* window = windows.open(u"menu"_s);
        QCOMPARE(window->width(), 200);
        const int height = window->height();
        QVERIFY(height > QFontMetrics(window->font()).height() * 2);
        QCOMPARE(window->minimumSize(), window->maximumSize());

        column->addWidget(new QLabel(u"Noch eine Zeile"_s));
        QTRY_VERIFY(window->height() > height);
        QCOMPARE(window->width(), 200);
    }

    void unknownId()
    {
        WindowRegistry windows;
        QCOMPARE(windows.open(u"elsewhere"_s), nullptr);
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "TestWindowRegistry.moc"
