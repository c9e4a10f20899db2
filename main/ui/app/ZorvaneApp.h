#pragma once

#include "ui/app/MenuBarLabel.h"
#include "ui/app/TrayWatch.h"
#include "ui/app/WindowRegistry.h"
#include "ui/desktop/OpenWindow.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class CallPopupPanel;
class QApplication;
class FritzModel;
class MenuWindow;

// The program as the user meets it in normal mode: the tray icon with its label, the menu it
// opens, the windows "settings", "log" and "qr", and the call pop-up. Where no tray host runs,
// the menu comes up as an ordinary window, and the icon follows once a host appears.
class ZorvaneApp : public QObject
{
    Q_OBJECT
public:
    explicit ZorvaneApp(FritzModel& model, QObject* parent = nullptr);
    ~ZorvaneApp() override;

    // Sets up the process before anything else is built: its names (the settings file and the
    // desktop entry follow them), running on with no window open, the German texts of Qt's own
    // dialogs and the program's look.
    static void prepare(QApplication& app);

    // Brings the menu up: next to the tray icon, or as an ordinary window where no tray is.
    void showMenu();
    // Opens the window `id` or raises the open one.
    void openWindow(const QString& id);

private:
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void trayHostChanged(bool available);
    MenuWindow& menu();
    OpenWindow opener();

    FritzModel& m_model;
    WindowRegistry m_windows;
    QSystemTrayIcon m_tray;
    MenuBarLabel m_label;
    TrayWatch m_trayWatch;
    std::unique_ptr<MenuWindow> m_menu;
    std::unique_ptr<CallPopupPanel> m_popup;
};
