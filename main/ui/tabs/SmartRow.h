#pragma once

#include "model/Records.h"
#include "ui/look/Look.h"

#include <QWidget>

class ElidedText;
class FritzModel;
class SymbolButton;
class SymbolView;
class Text;
class ToggleSwitch;

// One smart-home device: its kind as an icon, its name and measurements, and the control that
// fits it (a plug's switch, a thermostat's half-degree stepper). The controls show the router's
// values only; a change becomes visible when the model has reloaded the list.
class SmartRow : public QWidget
{
    Q_OBJECT
public:
    SmartRow(FritzModel& model, const SmartDevice& device, QWidget* parent = nullptr);

    // Shows `device`, touching only what differs from the device shown so far.
    void setDevice(const SmartDevice& device);
    const SmartDevice& device() const { return m_device; }

    static QString symbol(const SmartDevice& device);
    static Look::Tone tone(const SmartDevice& device);
    // Temperature, power and energy joined by " · ", or the product name without any of them.
    static QString measurementLine(const SmartDevice& device);
    // The stepper's label for a target: "Aus" (≤ 0), "An" (≥ 100), else "21.5°".
    static QString settingLabel(double target);
    static double minusValue(double target);
    static double plusValue(double target);

private:
    void display(const SmartDevice& device);

    FritzModel& m_model;
    SmartDevice m_device;
    SymbolView* m_icon;
    ElidedText* m_name;
    ElidedText* m_measurements;
    Text* m_absent;
    QWidget* m_stepper;
    SymbolButton* m_minus;
    Text* m_setting;
    SymbolButton* m_plus;
    ToggleSwitch* m_switch;
};
