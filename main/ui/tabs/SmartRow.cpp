/*
 * Shows one smart-home device as a row and turns presses on its controls into model calls. The
 * constructor builds the widgets once and wires the buttons and the switch. display() fills them
 * from a device and picks the one control that is visible, and setDevice() calls it only when the
 * device differs from the stored one. The static helpers pick the icon, the tone and the texts,
 * and they compute stepper targets from the last reported target. A press never changes the row
 * itself; the row changes only when a new device reaches setDevice().
 */
#include "ui/tabs/SmartRow.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "ui/look/DesignSize.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/TextColumn.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QFontInfo>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Targets at or above this show as "An", and minus from there jumps to highest.
constexpr double fullyOn = 100;
// Plus from a target of 0 or below lands here instead of adding one step.
constexpr double lowest = 8;
// Upper bound for stepping: plus from 27.8 gives 28, never more.
constexpr double highest = 28;
// One press moves the target by this much, for example from 21 to 21.5 or to 20.5.
constexpr double step = 0.5;
} // namespace

SmartRow::SmartRow(FritzModel& model, const SmartDevice& device, QWidget* parent)
    : QWidget(parent), m_model(model),
      m_icon(
          new SymbolView({}, Look::Tone::Accent, QFontInfo(Look::font(Look::TextStyle::Title3)).pixelSize())),
      m_name(new ElidedText(Look::TextStyle::Callout)),
      m_measurements(new ElidedText(Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_absent(new Text(u"nicht verbunden"_s, Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_stepper(new QWidget), m_minus(new SymbolButton(u"minus"_s)),
      m_setting(new Text(Look::TextStyle::Callout)), m_plus(new SymbolButton(u"plus"_s)),
      m_switch(new ToggleSwitch)
{
    m_icon->setObjectName(u"icon"_s);
    m_icon->setFrameWidth(DesignSize::scaled(24));
    m_name->setObjectName(u"name"_s);
    m_measurements->setObjectName(u"measurements"_s);
    m_absent->setObjectName(u"absent"_s);
    m_stepper->setObjectName(u"stepper"_s);
    m_setting->setObjectName(u"setting"_s);
    m_switch->setObjectName(u"switch"_s);

    m_minus->setObjectName(u"minus"_s);
    m_plus->setObjectName(u"plus"_s);
    for (auto* button : {m_minus, m_plus}) {
        button->setFlat(true);
        button->setSmall();
        button->setFocusPolicy(Qt::TabFocus);
    }
    m_setting->setMonospacedDigits();
    m_setting->setAlignment(Qt::AlignCenter);
    // The fixed width keeps the plus button in place while the label changes between texts such as
    // "Aus" and "21.5°".
    m_setting->setFixedWidth(DesignSize::scaled(40));
    auto* stepper = new QHBoxLayout(m_stepper);
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(DesignSize::scaled(2));
    stepper->addWidget(m_minus);
    stepper->addWidget(m_setting);
    stepper->addWidget(m_plus);

    // The two lines stay together in the middle of a row taller than they are.
    auto* texts = new TextColumn;
    texts->setSpacing(1);
    texts->addStretch(1);
    texts->addLine(m_name);
    texts->addLine(m_measurements);
    texts->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DesignSize::scaled(10));
    row->addWidget(m_icon);
    row->addLayout(texts, 1);
    row->addWidget(m_absent);
    row->addWidget(m_stepper);
    row->addWidget(m_switch);

    // Each press starts from the target the router last reported.
    connect(m_minus, &QPushButton::clicked, this, [this] {
        // A press while no target is known does nothing. The value sent is computed from the
        // stored device, so two presses before a reload both send the same value.
        if (m_device.hkrSet)
            m_model.setHeating(m_device, minusValue(*m_device.hkrSet));
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        if (m_device.hkrSet)
            m_model.setHeating(m_device, plusValue(*m_device.hkrSet));
    });
    connect(m_switch, &ToggleSwitch::switchRequested, this,
            [this](bool on) { m_model.setSwitch(m_device, on); });

    display(device);
}

void SmartRow::setDevice(const SmartDevice& device)
{
    // Skipping an equal device leaves texts and accessible names untouched on reloads that change
    // nothing.
    if (device != m_device)
        display(device);
}

void SmartRow::display(const SmartDevice& device)
{
    // Stored first, because the button handlers read m_device when they are pressed.
    m_device = device;
    m_icon->setSymbol(symbol(device));
    m_icon->setTone(tone(device));
    m_name->setText(RouterText::oneLine(device.name));
    // The name is read back from the label after RouterText::oneLine, so the accessible names
    // match what is shown.
    const QString name = m_name->text();
    m_switch->setAccessibleName(name);
    m_stepper->setAccessibleName(name);
    // Read alone, each button says which device it sets.
    const auto forDevice = [&name](const QString& action) {
        // Without a name the action stands alone, as "Temperatur senken" rather than "Temperatur
        // senken, ".
        return name.isEmpty() ? action : action + u", "_s + name;
    };
    m_minus->setAccessibleName(forDevice(u"Temperatur senken"_s));
    m_plus->setAccessibleName(forDevice(u"Temperatur erhöhen"_s));
    m_measurements->setText(measurementLine(device));
    // The first control that applies: absent, thermostat, plug, none.
    const bool absent = !device.present;
    // A device that reports both a target and a switch state counts as a thermostat and shows only
    // the stepper.
    const bool thermostat = !absent && device.hkrSet.has_value();
    const bool plug = !absent && !thermostat && device.switchState.has_value();
    m_absent->setVisible(absent);
    m_stepper->setVisible(thermostat);
    m_switch->setVisible(plug);
    if (thermostat)
        m_setting->setText(settingLabel(*device.hkrSet));
    // Set even while the switch is hidden. An empty switch state compares unequal to "ON" and
    // leaves the switch off.
    m_switch->setOn(device.switchState == u"ON"_s);
}

QString SmartRow::symbol(const SmartDevice& device)
{
    // Checked in this order, so a thermostat that also reports a switch state still gets the
    // heater symbol.
    if (device.hkrSet)
        return u"heater.vertical"_s;
    if (device.switchState)
        return u"powerplug"_s;
    if (device.temperature)
        return u"thermometer"_s;
    return u"sensor"_s;
}

Look::Tone SmartRow::tone(const SmartDevice& device)
{
    // Absence wins over everything, then any device switched on, then a thermostat.
    if (!device.present)
        return Look::Tone::Secondary;
    if (device.switchState == u"ON"_s)
        return Look::Tone::Yellow;
    if (device.hkrSet)
        return Look::Tone::Orange;
    return Look::Tone::Accent;
}

QString SmartRow::measurementLine(const SmartDevice& device)
{
    QStringList parts;
    // The thermostat's measured value, when present, replaces the plain temperature, so at most
    // one °C value appears.
    if (const auto celsius = device.hkrIs ? device.hkrIs : device.temperature)
        parts << Fmt::fixed(*celsius, 1) + u" °C"_s;
    if (device.power)
        parts << Fmt::fixed(*device.power, 1) + u" W"_s;
    // Missing or zero energy is left out. From 1000 Wh the value switches to kWh with one decimal,
    // so 2500 Wh shows in kWh while 850 stays whole Wh.
    if (device.energy && *device.energy > 0) {
        const double wattHours = *device.energy;
        parts << (wattHours >= 1000 ? Fmt::fixed(wattHours / 1000, 1) + u" kWh"_s
                                    : Fmt::fixed(wattHours, 0) + u" Wh"_s);
    }
    // With no reading at all, the line falls back to the product name, which may itself be empty.
    if (parts.isEmpty())
        return device.product;
    return parts.join(u" · "_s);
}

QString SmartRow::settingLabel(double target)
{
    // For example, -1 and 0 give "Aus", 100 and 120 give "An", and 21.5 gives a number with one
    // decimal.
    if (target <= 0)
        return u"Aus"_s;
    if (target >= fullyOn)
        return u"An"_s;
    return Fmt::fixed(target, 1) + u'°';
}

double SmartRow::minusValue(double target)
{
    // From fully on, minus drops to highest (28), not to 99.5. Otherwise it steps down and stops
    // at 0, so 0.3 gives 0, shown as "Aus".
    if (target >= fullyOn)
        return highest;
    return std::max(target - step, 0.0);
}

double SmartRow::plusValue(double target)
{
    // From off, plus lands on lowest (8) rather than 0.5. A target above highest comes down
    // instead: 30 and also 100 ("An") both give 28.
    if (target <= 0)
        return lowest;
    return std::min(target + step, highest);
}
