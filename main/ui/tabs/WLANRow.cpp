#include "ui/tabs/WLANRow.h"

#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/look/DesignSize.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/TwoLines.h"

#include <QHBoxLayout>
#include <QStringList>

using namespace Qt::StringLiterals;

WLANRow::WLANRow(FritzModel& model, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent), m_model(model), m_openWindow(std::move(openWindow)),
      m_symbol(new SymbolView(u"wifi"_s, Look::Tone::Secondary, DesignSize::scaled(14))),
      m_lines(new TwoLines), m_ssid(m_lines->title()), m_band(m_lines->detail()),
      m_qr(new SymbolButton(u"qrcode"_s)), m_switch(new ToggleSwitch)
{
    m_symbol->setObjectName(u"symbol"_s);
    m_symbol->setFrameWidth(DesignSize::scaled(20));
    m_ssid->setObjectName(u"ssid"_s);
    m_band->setObjectName(u"band"_s);
    m_qr->setObjectName(u"qr"_s);
    m_qr->setFlat(true);
    m_qr->setIconSize(QSize(DesignSize::scaled(14), DesignSize::scaled(14)));
    m_qr->setTone(Look::Tone::Accent);
    // The tooltip doubles as the description; the name says whose code it shows.
    m_qr->setToolTip(u"QR-Code zum Verbinden"_s);
    m_switch->setObjectName(u"switch"_s);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_symbol);
    row->addLayout(m_lines, 1);
    // The text's ink may reach past the row: the list lays the row out without it.
    setContentsMargins(m_lines->overhang());
    row->addWidget(m_qr);
    row->addWidget(m_switch);

    connect(m_qr, &SymbolButton::clicked, this, &WLANRow::showQR);
    connect(m_switch, &ToggleSwitch::switchRequested, this, &WLANRow::switchTo);
}

void WLANRow::setWLAN(const WLANInfo& wlan)
{
    m_wlan = wlan;
    m_symbol->setSymbol(wlan.isGuest ? u"person.2.wave.2"_s : u"wifi"_s);
    m_symbol->setTone(wlan.enabled ? Look::Tone::Accent : Look::Tone::Secondary);
    m_ssid->setText(RouterText::oneLine(wlan.ssid));
    m_band->setText(RouterText::oneLine(wlan.band));
    // The bands of one network share its name; a screen reader tells them apart as the row does.
    QStringList shown{m_ssid->text(), m_band->text()};
    shown.removeAll(QString());
    const QString network = shown.join(u", "_s);
    m_switch->setAccessibleName(network);
    m_qr->setAccessibleName(network.isEmpty() ? u"QR-Code"_s : u"QR-Code für "_s + network);
    m_qr->setEnabled(wlan.enabled);
    m_switch->setOn(wlan.enabled);
}

void WLANRow::showQR()
{
    Settings::shared().setValue(qrKey, m_wlan.id);
    m_openWindow(u"qr"_s);
}

void WLANRow::switchTo(bool on)
{
    // The switch shows the model's state: it moves when the model has reloaded the WLANs, and
    // stays where it was when the user cancels the model's question.
    m_model.setWLAN(WLANInfo(m_wlan), on);
    m_switch->setOn(m_wlan.enabled);
}
