/*
 * Checks the menu's footer: the wording and tone of the call monitor state, the switch to the
 * unreachable-router text once the router is known to be gone, the settings button reporting the
 * id it opens, and the router button opening a web address built from the host. A recorder object
 * takes the browser's place: initTestCase routes every http address opened through the desktop
 * services to its open slot, and cleanupTestCase removes that route. Each case builds its own
 * model and footer. Model changes reach the label through the event loop, so texts are compared
 * with polling checks.
 */
#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuFooter.h"
#include "ui/widgets/Text.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<bool>)

// Stands in for the browser: records the addresses the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every address handed over, in order; cleared before each click that is checked.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestMenuFooter : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    UrlRecorder m_browser;

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // The slot is named by string, so open must stay a slot that takes a QUrl.
        QDesktopServices::setUrlHandler(u"http"_s, &m_browser, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"http"_s); }

    // The state as the footer words it; the advice to switch the service on only while the router
    // itself answers.
    void monitorStates_data()
    {
        QTest::addColumn<CallMonitor::State>("state");
        QTest::addColumn<std::optional<bool>>("reachable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Look::Tone>("tone");
        const std::optional<bool> unknown;
        // Advice shared by two rows: shown when the service is off and the router either answers
        // or has not been polled yet.
        const QString serviceOff = u"Callmonitor ist aus – am Telefon #96*5* wählen"_s;
        QTest::newRow("connecting") << CallMonitor::State::connecting() << unknown
                                    << u"Anrufmonitor verbindet …"_s << Look::Tone::Primary;
        QTest::newRow("connected") << CallMonitor::State::connected() << std::optional(true)
                                   << u"Anrufmonitor aktiv"_s << Look::Tone::Green;
        QTest::newRow("stopped") << CallMonitor::State::stopped() << unknown << u"Anrufmonitor gestoppt"_s
                                 << Look::Tone::Primary;
        // Failure messages are shown exactly as given, markup included, because the label is plain
        // text.
        QTest::newRow("failed, verbatim")
            << CallMonitor::State::failed(u"Anrufmonitor der FRITZ!Box ist aus (#96*5* wählen) <b>"_s)
            << std::optional(true) << u"Anrufmonitor der FRITZ!Box ist aus (#96*5* wählen) <b>"_s
            << Look::Tone::Orange;
        QTest::newRow("service off, router answers")
            << CallMonitor::State::serviceOff() << std::optional(true) << serviceOff << Look::Tone::Orange;
        QTest::newRow("service off, router not yet polled")
            << CallMonitor::State::serviceOff() << unknown << serviceOff << Look::Tone::Orange;
        // A router known to be unreachable replaces the service-off advice, but a failure message
        // such as a dropped connection is kept.
        QTest::newRow("refused, router gone") << CallMonitor::State::serviceOff() << std::optional(false)
                                              << u"FRITZ!Box nicht erreichbar"_s << Look::Tone::Orange;
        QTest::newRow("dropped, router gone")
            << CallMonitor::State::failed(u"Verbindung getrennt"_s) << std::optional(false)
            << u"Verbindung getrennt"_s << Look::Tone::Orange;
    }
    void monitorStates()
    {
        QFETCH(CallMonitor::State, state);
        QFETCH(std::optional<bool>, reachable);
        QFETCH(QString, text);
        QFETCH(Look::Tone, tone);
        FritzModel model;
        MenuFooter footer(model, [](const QString&) {});
        footer.show();
        // The state is set before reachability, so the label must rework its text when
        // reachability alone changes.
        model.setMonitorState(state);
        model.setReachable(reachable);
        auto* label = footer.findChild<Text*>(u"monitorState"_s);
        QTRY_COMPARE(label->text(), text);
        QCOMPARE(label->tone(), tone);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The router comes back: the footer's words follow the next poll without a new monitor report.
    void followsTheRouterComingBack()
    {
        FritzModel model;
        MenuFooter footer(model, [](const QString&) {});
        footer.show();
        model.setMonitorState(CallMonitor::State::serviceOff());
        model.setReachable(false);
        auto* label = footer.findChild<Text*>(u"monitorState"_s);
        QTRY_COMPARE(label->text(), u"FRITZ!Box nicht erreichbar"_s);
        model.setReachable(true);
        // Only reachability changed; the text returns to the service-off advice from the state set
        // earlier.
        QTRY_COMPARE(label->text(), CallMonitor::State::serviceOff().message);
    }

    void settingsButtonOpensTheSettingsWindow()
    {
        FritzModel model;
        QStringList opened;
        // The footer asks for windows through this callback by id, and the settings button must
        // pass "settings".
        MenuFooter footer(model, [&opened](const QString& id) { opened << id; });
        auto* button = footer.findChild<QPushButton*>(u"openSettings"_s);
        QCOMPARE(button->text(), u"Einstellungen …"_s);
        button->click();
        QCOMPARE(opened, QStringList{u"settings"_s});
    }

    void routerButtonOpensTheWebInterface_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("name") << u"fritz.box"_s << u"http://fritz.box"_s;
        QTest::newRow("address") << u"192.168.178.1"_s << u"http://192.168.178.1"_s;
        // A host with a blank anywhere, a leading one included, opens nothing, so the recorder
        // must stay empty.
        QTest::newRow("blank inside: no address") << u"fritz box"_s << QString();
        QTest::newRow("blank before: no address") << u" fritz.box"_s << QString();
    }
    void routerButtonOpensTheWebInterface()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        FritzModel model;
        model.setHost(host);
        MenuFooter footer(model, [](const QString&) {});
        // Cleared for each row, because all cases share the recorder.
        m_browser.opened.clear();
        auto* button = footer.findChild<QPushButton*>(u"openRouter"_s);
        QCOMPARE(button->text(), u"FRITZ!Box öffnen"_s);
        button->click();
        QCOMPARE(m_browser.opened, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(url)});
    }

    void pictures()
    {
        FritzModel model;
        model.setMonitorState(CallMonitor::State::connected());
        MenuFooter footer(model, [](const QString&) {});
        // 342 is the width both states are checked at, and each must fit within it, the long
        // failure message included.
        footer.setFixedWidth(342);
        ViewShots::save(&footer, u"menu-footer-light"_s, 1);
        QCOMPARE(partsBeyondTheWidth(&footer), QStringList());
        model.setMonitorState(CallMonitor::State::failed(u"Keine Verbindung zum Anrufmonitor (Port 1012)"_s));
        ViewShots::save(&footer, u"menu-footer-dark"_s, 2);
        QCOMPARE(partsBeyondTheWidth(&footer), QStringList());
    }
};

QTEST_MAIN(TestMenuFooter)
#include "TestMenuFooter.moc"
