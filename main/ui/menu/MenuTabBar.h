#pragma once

#include "ui/menu/MenuTab.h"

#include <QList>
#include <QWidget>

class MenuTabButton;
class QHBoxLayout;

// The menu's row of tab buttons, sharing the width equally: symbol over title, the selected one
// tinted, and a red dot on the phone tab while messages are new. The arrow keys pick the
// neighbouring tab and move the focus along. The focus ring of the first and last tabs lies in
// the bar's contents margins, beyond the place its layout gives it (see Overhang).
class MenuTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit MenuTabBar(QWidget* parent = nullptr);

    // Rebuilds the buttons only when the list differs from the shown one.
    void setTabs(const QList<MenuTab>& tabs);
    const QList<MenuTab>& tabs() const { return m_tabs; }
    void setSelected(MenuTab tab);
    void setPhoneDot(bool shown);
    // Gives the keyboard focus to the selected tab's button.
    void focusSelected();

signals:
    void picked(MenuTab tab);

private:
    void step(MenuTabButton* from, int by);

    QHBoxLayout* m_row;
    QList<MenuTab> m_tabs;
    QList<MenuTabButton*> m_buttons;
    MenuTab m_selected = MenuTab::overview;
    bool m_phoneDot = false;
};
