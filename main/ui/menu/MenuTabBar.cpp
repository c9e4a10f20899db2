#include "ui/menu/MenuTabBar.h"

#include "ui/menu/MenuTabButton.h"

#include <QHBoxLayout>

MenuTabBar::MenuTabBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
}

void MenuTabBar::setTabs(const QList<MenuTab>& tabs)
{
    if (tabs == m_tabs)
        return;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_tabs = tabs;
    for (const MenuTab tab : tabs) {
        auto* button = new MenuTabButton(tab);
        button->setSelected(tab == m_selected);
        button->setDot(tab == MenuTab::phone && m_phoneDot);
        connect(button, &MenuTabButton::clicked, this, [this, tab] { emit picked(tab); });
        m_row->addWidget(button, 1);
        button->show();
        m_buttons << button;
    }
}

void MenuTabBar::setSelected(MenuTab tab)
{
    m_selected = tab;
    for (MenuTabButton* button : m_buttons)
        button->setSelected(button->tab() == tab);
}

void MenuTabBar::setPhoneDot(bool shown)
{
    m_phoneDot = shown;
    for (MenuTabButton* button : m_buttons)
        button->setDot(button->tab() == MenuTab::phone && shown);
}
