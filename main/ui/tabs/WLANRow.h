#pragma once

#include "model/Records.h"
#include "ui/desktop/OpenWindow.h"

#include <QWidget>

class ElidedText;
class FritzModel;
class SymbolButton;
class SymbolView;
class Text;
class ToggleSwitch;
class TwoLines;

// One of the router's WLANs: its name and band, the button that opens its QR code and the
// switch that turns it on or off (the model asks before switching a band off).
class WLANRow : public QWidget
{
    Q_OBJECT
public:
    WLANRow(FritzModel& model, OpenWindow openWindow, QWidget* parent = nullptr);

    void setWLAN(const WLANInfo& wlan);
    const WLANInfo& wlan() const { return m_wlan; }

    // The settings key that tells the QR window which WLAN to show.
    static inline const QString qrKey = QStringLiteral("qrWLAN");

private:
    void showQR();
    void switchTo(bool on);

    FritzModel& m_model;
    OpenWindow m_openWindow;
    WLANInfo m_wlan;
    SymbolView* m_symbol;
    TwoLines* m_lines;
    ElidedText* m_ssid;
    Text* m_band;
    SymbolButton* m_qr;
    ToggleSwitch* m_switch;
};
