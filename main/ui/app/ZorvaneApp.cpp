#include "ui/app/ZorvaneApp.h"

#include "Version.h"
#include "model/FritzModel.h"
#include "ui/app/Translations.h"
#include "ui/desktop/Autostart.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/popup/CallPopupPanel.h"
#include "ui/settings/SettingsView.h"
#include "ui/windows/LogView.h"
#include "ui/windows/QRWindow.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
const QString menuId = u"menu"_s;
}

ZorvaneApp::ZorvaneApp(FritzModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_label(model, m_tray)
{
    // Where "Bei Anmeldung starten" is on, the entry starts the program that shows it: this one.
    if (!Autostart::refresh(QCoreApplication::applicationFilePath()))
        qWarning("Zorvane: the autostart entry %s cannot be written", qPrintable(Autostart::entryPath()));
    m_windows.add(u"settings"_s,
                  {u"Zorvane Einstellungen"_s, [this] { return new SettingsView(m_model); }, {}});
    m_windows.add(u"log"_s,
                  {u"Ereignisprotokoll"_s, [this] { return new LogView(m_model); }, QSize(640, 520)});
    m_windows.add(u"qr"_s, {u"WLAN-Zugang"_s, [this] { return new QRWindow(m_model); }, {}});
    // Where no tray host runs, the menu is an ordinary window; as the only way in, it stays open.
    m_windows.add(menuId,
                  {u"Zorvane"_s, [this] { return new MenuView(m_model, opener()); }, {}, true, false});

    connect(&m_tray, &QSystemTrayIcon::activated, this, &ZorvaneApp::trayActivated);
    connect(&m_trayWatch, &TrayWatch::changed, this, &ZorvaneApp::trayHostChanged);
    if (TrayWatch::available()) {
        m_tray.show();
        m_label.trayShown();
    } else {
        // Nothing to click on: the menu is the only way in.
        showMenu();
    }
    // After the icon: nobody can be calling yet.
    m_popup = std::make_unique<CallPopupPanel>(model);
}

ZorvaneApp::~ZorvaneApp() = default;

void ZorvaneApp::prepare(QApplication& app)
{
    app.setApplicationName(u"Zorvane"_s);
    app.setOrganizationName(u"Zorvane"_s);
    // Lets the desktop match the program's windows to its installed entry and icon.
    app.setDesktopFileName(QStringLiteral(ZORVANE_DESKTOP_ENTRY));
    // A tray utility keeps running with no window open.
    app.setQuitOnLastWindowClosed(false);
    Translations::installGerman(app);
    Look::setUpApplication();
}

MenuWindow& ZorvaneApp::menu()
{
    if (!m_menu)
        m_menu = std::make_unique<MenuWindow>(new MenuView(m_model, opener()));
    return *m_menu;
}

void ZorvaneApp::showMenu()
{
    if (TrayWatch::available())
        menu().open(m_tray.geometry());
    else
        m_windows.open(menuId);
}

void ZorvaneApp::openWindow(const QString& id)
{
    m_windows.open(id);
}

OpenWindow ZorvaneApp::opener()
{
    return [this](const QString& id) { openWindow(id); };
}

void ZorvaneApp::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
        menu().toggle(m_tray.geometry());
}

void ZorvaneApp::trayHostChanged(bool available)
{
    if (!available)
        return;
    // Qt gives the icon to a host that comes back, but not to one that was not there before.
    m_tray.hide();
    m_tray.show();
    m_label.trayShown();
}
