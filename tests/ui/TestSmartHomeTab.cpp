/*
 * Checks how a smart-home row presents a device and how the smart-home tab behaves. The static
 * rules of `SmartRow` (symbol, tone, measurement line, stepper label and step values) and
 * `SmartHomeTab::listHeight` are each compared both directly and with the widgets a row or tab
 * builds. The helpers `plug`, `thermostat` and `bare` build `SmartDevice` values for these tables.
 * The later tests run a `HomeFixture` with a fake router: switch and stepper clicks send commands
 * but show only what the reloaded list reports, reloads update rows in place, rows follow the
 * list's order, and keyboard focus from outside scrolls a row into view.
 */
#include "devmodes/SampleData.h"
#include "fakerouter/FakeLogin.h"
#include "model/HomeFixture.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/tabs/SmartHomeTab.h"
#include "ui/tabs/SmartRow.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// These declarations let both types serve as QTest data columns and be read back with `QFETCH`.
Q_DECLARE_METATYPE(SmartDevice)
Q_DECLARE_METATYPE(Look::Tone)

namespace {

// A present switchable plug with power, energy and temperature all set. The switch state is passed
// as given, so rows can try ON, OFF, empty or lower-case.
SmartDevice plug(std::optional<QString> state, bool present = true)
{
    return {.ain = u"1"_s,
            .name = u"Kaffee"_s,
            .product = u"FRITZ!DECT 200"_s,
            .present = present,
            .switchState = std::move(state),
            .power = 4.2,
            .energy = 1300,
            .temperature = 21.0};
}

// Sets both a temperature of 19.0 and a measured 20.5, so the measurement line can show which one
// wins.
SmartDevice thermostat(double target, bool present = true)
{
    return {.ain = u"2"_s,
            .name = u"Bad"_s,
            .product = u"FRITZ!DECT 301"_s,
            .present = present,
            .temperature = 19.0,
            .hkrIs = 20.5,
            .hkrSet = target};
}

// A device with no switch and no thermostat, with a temperature only if one is given.
SmartDevice bare(std::optional<double> temperature = std::nullopt)
{
    return {.ain = u"3"_s,
            .name = u"Keller"_s,
            .product = u"FRITZ!DECT 440"_s,
            .present = true,
            .temperature = temperature};
}

// The parameters of every thermostat command the router received, oldest first.
QStringList thermostatCommands(const FakeRouter& router)
{
    QStringList commands;
    // Only requests to the home automation path count; their `param` query item is the value sent.
    for (const auto& request : router.requests())
        if (request.path == "/webservices/homeautoswitch.lua"_L1)
            commands << QUrlQuery(request.query).queryItemValue(u"param"_s);
    return commands;
}

} // namespace

class TestSmartHomeTab : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }

    // Icon, colour and trailing control of a row, and the switch's position.
    void rowRules_data()
    {
        QTest::addColumn<SmartDevice>("device");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Look::Tone>("tone");
        // Names which one of absent, stepper and switch should be visible; an empty name means
        // none of them.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("on");
        QTest::newRow("plug on") << plug(u"ON"_s) << u"powerplug"_s << Look::Tone::Yellow << u"switch"_s
                                 << true;
        QTest::newRow("plug off") << plug(u"OFF"_s) << u"powerplug"_s << Look::Tone::Accent << u"switch"_s
                                  << false;
        QTest::newRow("plug with empty state")
            << plug(u""_s) << u"powerplug"_s << Look::Tone::Accent << u"switch"_s << false;
        // Only the exact state "ON" counts as on, so lower-case "on" gives the off tone and an off
        // switch.
        QTest::newRow("plug in small letters")
            << plug(u"on"_s) << u"powerplug"_s << Look::Tone::Accent << u"switch"_s << false;
        // An absent plug gets the secondary tone and the absent label instead of the switch,
        // though the hidden switch still shows on.
        QTest::newRow("absent plug that is on")
            << plug(u"ON"_s, false) << u"powerplug"_s << Look::Tone::Secondary << u"absent"_s << true;
        QTest::newRow("thermostat") << thermostat(21.5) << u"heater.vertical"_s << Look::Tone::Orange
                                    << u"stepper"_s << false;
        QTest::newRow("absent thermostat") << thermostat(21.5, false) << u"heater.vertical"_s
                                           << Look::Tone::Secondary << u"absent"_s << false;
        SmartDevice both = thermostat(21.5);
        both.switchState = u"ON"_s;
        // A thermostat that also reports a switch state keeps the heater symbol and the stepper
        // but takes the switched-on tone.
        QTest::newRow("thermostat that also switches")
            << both << u"heater.vertical"_s << Look::Tone::Yellow << u"stepper"_s << true;
        // With a temperature the row shows a thermometer; with nothing reported it shows the
        // generic sensor symbol.
        QTest::newRow("temperature sensor")
            << bare(12.3) << u"thermometer"_s << Look::Tone::Accent << u""_s << false;
        QTest::newRow("nothing reported") << bare() << u"sensor"_s << Look::Tone::Accent << u""_s << false;
    }
    void rowRules()
    {
        QFETCH(SmartDevice, device);
        QFETCH(QString, symbol);
        QFETCH(Look::Tone, tone);
        QFETCH(QString, control);
        QFETCH(bool, on);
        FritzModel model;
        SmartRow row(model, device);
        QCOMPARE(SmartRow::symbol(device), symbol);
        QCOMPARE(SmartRow::tone(device), tone);
        const auto* icon = row.findChild<SymbolView*>(u"icon"_s);
        QCOMPARE(icon->symbol(), symbol);
        QCOMPARE(icon->tone(), tone);
        for (const QString& name : {u"absent"_s, u"stepper"_s, u"switch"_s})
            QVERIFY2(row.findChild<QWidget*>(name)->isVisibleTo(&row) == (name == control), qPrintable(name));
        QCOMPARE(row.findChild<ToggleSwitch*>(u"switch"_s)->isOn(), on);
        // The absent label always carries the same text, whether or not it is visible.
        QCOMPARE(row.findChild<Text*>(u"absent"_s)->text(), u"nicht verbunden"_s);
    }

    void measurementLine_data()
    {
        QTest::addColumn<SmartDevice>("device");
        QTest::addColumn<QString>("line");
        // Temperature, power and energy are joined by " · ", and 1300 Wh is shown as 1.3 kWh.
        QTest::newRow("plug") << plug(u"ON"_s) << u"21.0 °C · 4.2 W · 1.3 kWh"_s;
        // The measured 20.5 is shown rather than the temperature 19.0, and the target 22 is not
        // shown at all.
        QTest::newRow("thermostat: measured wins") << thermostat(22) << u"20.5 °C"_s;
        SmartDevice energy = plug(u"ON"_s);
        energy.temperature.reset();
        energy.energy = 1500;
        QTest::newRow("1500 Wh") << energy << u"4.2 W · 1.5 kWh"_s;
        energy.energy = 1250;
        QTest::newRow("1250 Wh, a tie rounds to even") << energy << u"4.2 W · 1.2 kWh"_s;
        energy.energy = 1000;
        QTest::newRow("1000 Wh") << energy << u"4.2 W · 1.0 kWh"_s;
        energy.energy = 999;
        // Below 1000 the energy stays in whole watt-hours.
        QTest::newRow("999 Wh") << energy << u"4.2 W · 999 Wh"_s;
        energy.energy = 0;
        // Zero or negative energy is left out, while zero power is still shown as 0.0 W.
        QTest::newRow("0 Wh") << energy << u"4.2 W"_s;
        energy.energy = -5;
        QTest::newRow("negative energy") << energy << u"4.2 W"_s;
        energy.power = 0;
        QTest::newRow("0 W is shown") << energy << u"0.0 W"_s;
        energy.power.reset();
        energy.energy = 12.4;
        // With no power, only the watt-hours remain: 12.4 rounds to 12, and 2.5 to the even 2.
        QTest::newRow("rounded watt-hours") << energy << u"12 Wh"_s;
        energy.energy = 2.5;
        QTest::newRow("watt-hours tie rounds to even") << energy << u"2 Wh"_s;
        QTest::newRow("sensor") << bare(-3.2) << u"-3.2 °C"_s;
        // With nothing measured the product name stands in, and with no product the line is empty.
        QTest::newRow("nothing: the product") << bare() << u"FRITZ!DECT 440"_s;
        SmartDevice nameless = bare();
        nameless.product.clear();
        QTest::newRow("nothing, no product") << nameless << u""_s;
    }
    void measurementLine()
    {
        QFETCH(SmartDevice, device);
        QFETCH(QString, line);
        QCOMPARE(SmartRow::measurementLine(device), line);
        FritzModel model;
        SmartRow row(model, device);
        QCOMPARE(row.findChild<ElidedText*>(u"measurements"_s)->text(), line);
        QCOMPARE(row.findChild<ElidedText*>(u"name"_s)->text(), device.name);
    }

    void stepper_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("minus");
        QTest::addColumn<double>("plus");
        // A target at or below 0 reads "Aus": minus stays at 0 and plus jumps to 8.
        QTest::newRow("off") << 0.0 << u"Aus"_s << 0.0 << 8.0;
        QTest::newRow("below off") << -1.0 << u"Aus"_s << 0.0 << 8.0;
        // A target at or above 100 reads "An", and both buttons go to 28.
        QTest::newRow("fully on") << 100.0 << u"An"_s << 28.0 << 28.0;
        QTest::newRow("above fully on") << 120.0 << u"An"_s << 28.0 << 28.0;
        // In between, minus is the target less 0.5, not below 0, and plus is the target plus 0.5,
        // not above 28. So 21.5 gives 21 and 22, and 99.9 gives 99.4 and 28.
        QTest::newRow("28") << 28.0 << u"28.0°"_s << 27.5 << 28.0;
        QTest::newRow("21.5") << 21.5 << u"21.5°"_s << 21.0 << 22.0;
        QTest::newRow("8") << 8.0 << u"8.0°"_s << 7.5 << 8.5;
        QTest::newRow("0.5") << 0.5 << u"0.5°"_s << 0.0 << 1.0;
        QTest::newRow("0.25, a tie rounds to even") << 0.25 << u"0.2°"_s << 0.0 << 0.75;
        QTest::newRow("0.3") << 0.3 << u"0.3°"_s << 0.0 << 0.8;
        QTest::newRow("99.9") << 99.9 << u"99.9°"_s << 99.4 << 28.0;
    }
    void stepper()
    {
        QFETCH(double, target);
        QFETCH(QString, label);
        QFETCH(double, minus);
        QFETCH(double, plus);
        QCOMPARE(SmartRow::settingLabel(target), label);
        QCOMPARE(SmartRow::minusValue(target), minus);
        QCOMPARE(SmartRow::plusValue(target), plus);
        FritzModel model;
        SmartRow row(model, thermostat(target));
        QCOMPARE(row.findChild<Text*>(u"setting"_s)->text(), label);
    }

    // Read alone, each stepper button says which thermostat it sets, also once it is renamed.
    void stepperButtonsNameTheDevice()
    {
        SmartDevice living = thermostat(21.5);
        living.ain = u"4"_s;
        living.name = u"Wohnzimmer"_s;
        FritzModel model;
        // The second thermostat keeps ain 2 and the name Bad, so the two rows differ in device and
        // name.
        model.setSmartDevices({living, thermostat(19)});
        SmartHomeTab tab(model);
        tab.show();
        // Collects the accessible names of each row's minus and plus buttons, in the order
        // `findChildren` returns the rows.
        const auto names = [&tab] {
            QStringList spoken;
            for (const SmartRow* row : tab.findChildren<SmartRow*>())
                for (const QString& button : {u"minus"_s, u"plus"_s})
                    spoken << QAccessible::queryAccessibleInterface(row->findChild<SymbolButton*>(button))
                                  ->text(QAccessible::Name);
            return spoken;
        };
        QCOMPARE(names(),
                 (QStringList{u"Temperatur senken, Wohnzimmer"_s, u"Temperatur erhöhen, Wohnzimmer"_s,
                              u"Temperatur senken, Bad"_s, u"Temperatur erhöhen, Bad"_s}));
        living.name = u"Küche"_s;
        model.setSmartDevices({living, thermostat(19)});
        // The rename only reaches the row after the model's change is handled, hence the waiting
        // compare.
        QTRY_COMPARE(names().value(0), u"Temperatur senken, Küche"_s);
        QCOMPARE(names().value(1), u"Temperatur erhöhen, Küche"_s);
    }

    void listHeight_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("height");
        // Each device takes 52 up to seven of them (7 × 52 = 364); from eight on, the list is
        // capped at 380.
        QTest::newRow("one") << 1 << 52;
        QTest::newRow("seven") << 7 << 364;
        QTest::newRow("eight, capped") << 8 << 380;
        QTest::newRow("64") << 64 << 380;
    }
    void listHeight()
    {
        QFETCH(int, devices);
        QFETCH(int, height);
        FritzModel model;
        QList<SmartDevice> list;
        for (int i = 0; i < devices; ++i) {
            SmartDevice device = bare(20);
            device.ain = QString::number(i);
            list << device;
        }
        model.setSmartDevices(list);
        SmartHomeTab tab(model);
        tab.setFixedWidth(342);
        tab.show();
        // The static height and the scroll area's actual height must agree.
        QCOMPARE(SmartHomeTab::listHeight(devices), height);
        auto* scroll = tab.findChild<QScrollArea*>(u"list"_s);
        QCOMPARE(scroll->height(), height);
        const QList<SmartRow*> rows = tab.findChildren<SmartRow*>();
        QCOMPARE(rows.size(), devices);
        // Every device has its 52 less the 8 between rows; a short list has no blank band.
        const SmartRow* last = rows.first();
        for (const SmartRow* row : rows) {
            QVERIFY(row->height() >= 44);
            // Name and measurements stay together however tall the row is.
            const QRect name = row->findChild<ElidedText*>(u"name"_s)->geometry();
            QVERIFY(row->findChild<ElidedText*>(u"measurements"_s)->y() - name.bottom() <= 3);
            // Keeps the row lowest in the list, whatever order `findChildren` gives.
            last = row->y() > last->y() ? row : last;
        }
        // Only an uncapped list must end within a pixel of the viewport's bottom; a capped one
        // scrolls.
        if (height < 380)
            QVERIFY(last->geometry().bottom() + 1 >= scroll->viewport()->height() - 1);
    }

    // Tab and Shift+Tab from outside the list scroll the row whose control takes the focus into
    // view, as Tab within the list does.
    void keyboardFocusFromOutsideScrollsToTheRow()
    {
        FritzModel model;
        QList<SmartDevice> list;
        // Twelve rows exceed the 380 cap, so the list must scroll, which the check on the bar's
        // maximum makes sure of.
        for (int i = 0; i < 12; ++i) {
            SmartDevice device = plug(u"1"_s);
            device.ain = QString::number(i);
            list << device;
        }
        model.setSmartDevices(list);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* above = new QPushButton(u"oben"_s);
        auto* tab = new SmartHomeTab(model);
        auto* below = new QPushButton(u"unten"_s);
        column->addWidget(above);
        column->addWidget(tab);
        column->addWidget(below);
        window.setFixedWidth(342);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* scroll = tab->findChild<QScrollArea*>(u"list"_s);
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const auto shown = [scroll](const QWidget* widget) {
            const QRect area(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
            return scroll->viewport()->rect().contains(area);
        };

        // Scrolled to the end, Tab from the button above must land on a control of the list's
        // first row and bring it into view.
        bar->setValue(bar->maximum());
        above->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(above, Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first && scroll->widget()->isAncestorOf(first));
        QVERIFY(shown(first));

        // Scrolled to the top, Shift+Tab from the button below must land on a different control,
        // near the list's end, and bring it into view.
        bar->setValue(0);
        below->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(below, Qt::Key_Backtab);
        QWidget* last = QApplication::focusWidget();
        QVERIFY(last && scroll->widget()->isAncestorOf(last) && last != first);
        QVERIFY(shown(last));
    }

    // The switch shows what the router reports: a refused change leaves it where it was, with
    // the model's message; an accepted one shows once the model has reloaded the list.
    void switchShowsTheRoutersValue_data()
    {
        // The fixture provides the `refused` and `message` columns, an accepted row and a refused
        // row with this message.
        HomeFixture::acceptedOrRefused({}, u"Schalten: FRITZ!Box-Fehler 714"_s);
    }
    void switchShowsTheRoutersValue()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        HomeFixture f;
        // The plug starts off, so a click asks the router to switch it on.
        f.home.setSmartDevices({FakeHome::plug(u"11657 0272633"_s, u"Kaffee"_s, false, 0, 0)});
        f.await(f.model.loadSmartHome());
        SmartHomeTab tab(f.model);
        tab.setFixedWidth(342);
        tab.show();
        auto* toggle = tab.findChild<ToggleSwitch*>(u"switch"_s);
        QVERIFY(!toggle->isOn());
        if (refused)
            f.home.fail(FakeHome::homeautoURL, u"SetSwitch"_s);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isOn()); // not before the router has answered and the list is reloaded
        QVERIFY(f.actionEnds());
        // The short wait lets the reloaded list reach the row before the switch is read.
        QTest::qWait(50);
        QCOMPARE(f.model.lastMessage().value_or(QString()), message);
        QCOMPARE(toggle->isOn(), !refused);
        // Both the accepted and the refused row sent a request asking for ON.
        QCOMPARE(f.home.calls(FakeHome::homeautoURL, u"SetSwitch"_s).value(0).value(u"NewSwitchState"_s),
                 u"ON"_s);
    }

    // Each button sends its rule's value from the reported target; a refusal keeps the label.
    void stepperSendsAndShowsTheRoutersValue()
    {
        HomeFixture f;
        // The login accepts the model's own password, so the thermostat commands get through.
        FakeLogin login(f.router);
        login.setCredentials(u"admin"_s, f.model.password());
        f.home.setSmartDevices({FakeHome::thermostat(u"09995 0123456"_s, u"Bad"_s, 195, 215)});
        f.await(f.model.loadSmartHome());
        SmartHomeTab tab(f.model);
        tab.setFixedWidth(342);
        tab.show();
        auto* label = tab.findChild<Text*>(u"setting"_s);
        QCOMPARE(label->text(), u"21.5°"_s);
        QTest::mouseClick(tab.findChild<SymbolButton*>(u"minus"_s), Qt::LeftButton);
        QVERIFY(f.actionEnds());
        QTest::mouseClick(tab.findChild<SymbolButton*>(u"plus"_s), Qt::LeftButton);
        QVERIFY(f.actionEnds());
        // The fake thermostat keeps its target, so both presses start from 21.5.
        QCOMPARE(thermostatCommands(f.router), (QStringList{u"42"_s, u"44"_s}));

        // With other credentials and the sessions ended, the next command can no longer log in, so
        // it fails.
        login.setCredentials(u"admin"_s, u"anders"_s);
        login.endSessions();
        QTest::mouseClick(tab.findChild<SymbolButton*>(u"plus"_s), Qt::LeftButton);
        QVERIFY(f.actionEnds());
        QVERIFY(f.model.lastMessage().value_or(QString()).startsWith(u"Thermostat: "_s));
        // The refused press leaves the label at the last reported target.
        QCOMPARE(label->text(), u"21.5°"_s);
    }

    // A reload that brings the same devices repaints nothing; one changed device changes only
    // its own row, and every row stays the same widget.
    void pollsUpdateInPlace()
    {
        HomeFixture f;
        f.home.setSmartDevices({FakeHome::plug(u"1"_s, u"Kaffee"_s, false, 0, 0),
                                FakeHome::thermostat(u"2"_s, u"Bad"_s, 195, 215),
                                FakeHome::sensor(u"3"_s, u"Keller"_s, 123)});
        f.await(f.model.loadSmartHome());
        SmartHomeTab tab(f.model);
        tab.setFixedWidth(342);
        tab.show();
        QTest::qWait(50);
        const auto rows = tab.findChildren<SmartRow*>();
        // Paints are counted only after the first load has been drawn and settled.
        PaintCounter paints(&tab);
        f.await(f.model.loadSmartHome());
        // Both a reload with identical devices and a plain change signal must leave every row
        // unpainted.
        emit f.model.smartHomeChanged(); // as when another area of the same poll changed
        QTest::qWait(50);
        QCOMPARE(paints.paints(), 0);

        // Only the plug changes, from off to on.
        f.home.setSmartDevices({FakeHome::plug(u"1"_s, u"Kaffee"_s, true, 0, 0),
                                FakeHome::thermostat(u"2"_s, u"Bad"_s, 195, 215),
                                FakeHome::sensor(u"3"_s, u"Keller"_s, 123)});
        f.await(f.model.loadSmartHome());
        QTRY_VERIFY(tab.findChild<ToggleSwitch*>(u"switch"_s)->isOn());
        QVERIFY(paints.paints() > 0);
        // The same row widgets remain, none are destroyed or rebuilt.
        QCOMPARE(tab.findChildren<SmartRow*>(), rows);
    }

    void rowsFollowTheListsOrder()
    {
        FritzModel model;
        SmartDevice a = bare(1), b = bare(2), c = bare(3);
        a.ain = u"a"_s;
        b.ain = u"b"_s;
        c.ain = u"c"_s;
        model.setSmartDevices({a, b, c});
        SmartHomeTab tab(model);
        tab.show();
        const auto named = [&tab](const QString& ain) { return tab.findChild<SmartRow*>(u"row-"_s + ain); };
        SmartRow* rowB = named(u"b"_s);
        // The new list drops a, reverses the order and names b twice. Row b keeps its widget, and
        // three rows remain.
        model.setSmartDevices({c, b, b});
        QTRY_VERIFY(!named(u"a"_s));
        QCOMPARE(tab.findChildren<SmartRow*>().size(), 3);
        QCOMPARE(named(u"b"_s), rowB);
        // Top to bottom, once the layout has placed the rows.
        const auto order = [&tab] {
            QList<const SmartRow*> rows = tab.findChildren<const SmartRow*>();
            std::sort(rows.begin(), rows.end(),
                      [](const SmartRow* x, const SmartRow* y) { return x->y() < y->y(); });
            QString ains;
            for (const SmartRow* row : rows)
                ains += row->device().ain;
            return ains;
        };
        // Rows are laid out in the list's new order, with b shown twice.
        QTRY_COMPARE(order(), u"cbb"_s);
    }

    void pictures()
    {
        // Pictures are taken of a model filled with sample data and of an empty model, each in
        // light (1) and dark (2) appearance.
        for (const bool sample : {true, false}) {
            FritzModel model;
            if (sample)
                SampleData::fill(model);
            for (const int appearance : {1, 2}) {
                SmartHomeTab tab(model);
                tab.setFixedWidth(342);
                const QString name = u"smarthome-"_s + (sample ? u"sample-"_s : u"empty-"_s) +
                                     (appearance == 1 ? u"light"_s : u"dark"_s);
                // The check is that saving returned a non-empty result.
                QVERIFY(!ViewShots::save(&tab, name, appearance).isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestSmartHomeTab)
#include "TestSmartHomeTab.moc"
