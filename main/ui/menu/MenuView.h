#pragma once

#include "ui/desktop/OpenWindow.h"
#include "ui/menu/MenuTab.h"

#include <QWidget>
#include <optional>

class FritzModel;
class MenuTabBar;
class FittingScrollArea;
class Text;

// The tray icon's menu: the router's header, the active call, the tab bar with the selected
// tab's content (the phone, network and smart-home tabs only with a stored password and no
// login failure), the last flashed message and the footer. Only the selected tab's view exists.
class MenuView : public QWidget
{
    Q_OBJECT
public:
    MenuView(FritzModel& m, OpenWindow openWindow, QWidget* parent = nullptr);

    // What a tab that needs the router login shows instead of, or as, its content.
    enum class Gate { lockHint, authError, content };
    static Gate needsAuth(bool hasPassword, const std::optional<QString>& authError);
    static bool isGated(MenuTab tab);
    // The stored tab ("menuTab"); the overview for any text that names no tab.
    static MenuTab selectedTab();
    // The tab bar's entries: all tabs, the smart home only while the router reports devices.
    QList<MenuTab> tabs() const;
    // The menu's width and the width it gives the tabs' content, as designed, grown with a
    // larger desktop font.
    static int menuWidth();
    static int contentWidth();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void refresh();
    void showContent();
    QWidget* makeTab(MenuTab tab);
    QWidget* makeGate(Gate gate);

    FritzModel& m_model;
    OpenWindow m_openWindow;
    MenuTabBar* m_tabBar;
    FittingScrollArea* m_contentArea;
    Text* m_gateText = nullptr;
    std::optional<std::pair<MenuTab, Gate>> m_shown;
    QWidget* m_message;
    Text* m_messageText;
    bool m_opening = true;
};
