/*
 * Lays out one MenuTabButton per offered tab in an equally stretched row and keeps each button's
 * selection and phone dot in step with the bar. setTabs builds buttons from the stored selection
 * and dot flag, so setSelected and setPhoneDot may come before or after it. Clicks and arrow-key
 * steps both only emit picked; the bar never changes its selection itself, only a caller's
 * setSelected does.
 */
#include "ui/menu/MenuTabBar.h"

#include "ui/menu/MenuTabButton.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Overhang.h"

#include <QHBoxLayout>

namespace {
class TabListAccessible : public QAccessibleWidget
{
public:
    explicit TabListAccessible(MenuTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
};
} // namespace

MenuTabBar::MenuTabBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    Accessibility::describe<MenuTabBar, TabListAccessible>();
    m_row->setContentsMargins(0, 0, 0, 0);
    // Wide enough for the focus rings that the tabs draw in it.
    m_row->setSpacing(2 * FocusRing::width);
    // The first and last tabs' rings reach past the bar, as its tabs reach past their places.
    const int ring = FocusRing::width;
    setContentsMargins(ring, ring, ring, ring);
}

void MenuTabBar::setTabs(const QList<MenuTab>& tabs)
{
    // Equal lists keep the existing buttons, so a refresh with unchanged tabs does not destroy the
    // focused button or rebuild the row.
    if (tabs == m_tabs)
        return;
    // Afterwards m_buttons holds one button per entry of m_tabs at the same index, which
    // focusSelected relies on.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_tabs = tabs;
    for (const MenuTab tab : tabs) {
        auto* button = new MenuTabButton(tab);
        button->setSelected(tab == m_selected);
        button->setDot(tab == MenuTab::phone && m_phoneDot);
        connect(button, &MenuTabButton::clicked, this, [this, tab] { emit picked(tab); });
        connect(button, &MenuTabButton::stepRequested, this, [this, button](int by) { step(button, by); });
        Overhang::addWidget(m_row, button);
        // Stretch 1 on every added item gives all tabs the same share of the row's width.
        m_row->setStretch(m_row->count() - 1, 1);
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

void MenuTabBar::focusSelected()
{
    // A selected tab that the list does not hold gives -1, and the focus stays where it is.
    if (const qsizetype at = m_tabs.indexOf(m_selected); at >= 0)
        m_buttons[at]->setFocus(Qt::OtherFocusReason);
}

void MenuTabBar::step(MenuTabButton* from, int by)
{
    const qsizetype count = m_buttons.size();
    // Adding count before the modulo wraps both ways: with 5 buttons, stepping -1 from index 0
    // gives (0 - 1 + 5) % 5 = 4, the last tab, and +1 from 4 gives 0. This holds for steps no
    // larger than count, such as the buttons' ±1.
    MenuTabButton* next = m_buttons[(m_buttons.indexOf(from) + by + count) % count];
    next->setFocus(Qt::TabFocusReason);
    emit picked(next->tab());
}

void MenuTabBar::setPhoneDot(bool shown)
{
    m_phoneDot = shown;
    for (MenuTabButton* button : m_buttons)
        button->setDot(button->tab() == MenuTab::phone && shown);
}
