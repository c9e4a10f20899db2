#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/Look.h"
#include "ui/Row.h"
#include "ui/Section2.h"
#include "ui/SymbolView.h"
#include "ui/Symbols.h"
#include "ui/Text.h"
#include "ui/ViewRefresh.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestLook : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void everySymbolHasAnIcon()
    {
        QStringList missing;
        for (const QString& name : Symbols::names())
            if (Symbols::icon(name).isNull())
                missing << name + u'=' + Symbols::iconName(name);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s) + u" theme "_s + QIcon::themeName()));
        for (const QString& name : Symbols::names()) {
            const QImage image = Symbols::pixmap(name, 16, Qt::red, 1).toImage();
            QVERIFY2(!image.isNull(), qPrintable(name));
            // A silhouette in the tint: some pixels mostly opaque, none of another colour.
            bool painted = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() > 128) {
                        painted = true;
                        QCOMPARE(pixel.rgb(), QColor(Qt::red).rgb());
                    }
                }
            QVERIFY2(painted, qPrintable(name));
        }
    }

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
    }
    void opacityLabel()
    {
        QFETCH(double, opacity);
        QFETCH(QString, label);
        QCOMPARE(Look::opacityLabel(opacity), label);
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
        Look::applyAppearance(&window, 2);
        Look::applyAppearance(&window, mode); // from dark to the mode asked for
        QCOMPARE(window.testAttribute(Qt::WA_SetPalette), ownPalette);
        QCOMPARE(Look::isDark(window.palette()), dark);
    }

    void textIsPlainAndFollowsTheSurface()
    {
        QWidget window;
        auto* text = new Text(u"<a href=\"https://example.org\">x</a>"_s, Look::TextStyle::Callout,
                              Look::Tone::Secondary, &window);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        Look::applyAppearance(&window, 1);
        const QColor onLight = text->palette().color(QPalette::WindowText);
        Look::applyAppearance(&window, 2);
        const QColor onDark = text->palette().color(QPalette::WindowText);
        QVERIFY(onLight.lightnessF() < 0.5);
        QVERIFY(onDark.lightnessF() > 0.5);
    }

    void refreshIsCoalescedAndWaitsWhileHidden()
    {
        QWidget view;
        int runs = 0;
        auto* refresh = new ViewRefresh(&view, [&runs] { ++runs; });
        refresh->schedule(); // hidden: nothing runs
        QTest::qWait(10);
        QCOMPARE(runs, 0);
        view.show();
        QCOMPARE(runs, 1); // shown with stale state: refreshed before the first paint
        for (int i = 0; i < 5; ++i)
            refresh->schedule();
        QCOMPARE(runs, 1);
        QTRY_COMPARE(runs, 2);
        QTest::qWait(10);
        QCOMPARE(runs, 2);
    }

    void sectionPicture()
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
        auto* symbols = new QWidget;
        auto* line = new QHBoxLayout(symbols);
        for (const QString& name : Symbols::names())
            line->addWidget(new SymbolView(name, Look::Tone::Accent, 16));
        column->addWidget(section);
        column->addWidget(symbols);
        QCOMPARE(section->findChild<Text*>()->text(), u"INTERNET"_s);
        ViewShots::save(&panel, u"look-light"_s, 1);
        ViewShots::save(&panel, u"look-dark"_s, 2);
    }
};

QTEST_MAIN(TestLook)
#include "TestLook.moc"
