/*
 * Builds the tray menu as a column of fixed-height rows around a scroll area that holds only the
 * selected tab's view. refresh runs on show, and through ViewRefresh on the followed model signals
 * and on changes of the stored tab. Picking a tab only writes the setting, and the resulting
 * change schedules the refresh that selects it. showContent replaces the scroll area's view only
 * when the tab or its login gate changes, remembering that pair in m_shown. m_opening is true at
 * construction and set again on hide, so the next show calls the model's unlockPassword. That
 * show's refresh also resets a stored tab the bar does not offer.
 */
#include "ui/menu/MenuView.h"

#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/look/Backdrop.h"
#include "ui/look/DesignSize.h"
#include "ui/menu/ActiveCallRow.h"
#include "ui/menu/MenuFooter.h"
#include "ui/menu/MenuHeader.h"
#include "ui/menu/MenuTabBar.h"
#include "ui/tabs/NetworkTab.h"
#include "ui/tabs/OverviewTab.h"
#include "ui/tabs/PhoneTab.h"
#include "ui/tabs/SmartHomeTab.h"
#include "ui/tabs/SystemTab.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/FittingScrollArea.h"
#include "ui/widgets/Overhang.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int designWidth = 370;
constexpr int designPadding = 14;

// A symbol before a text that may wrap, as a label of the design.
QWidget* labelled(const QString& symbol, Look::Tone tone, Text* text)
{
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    text->setWordWrap(true);
    // The symbol is one pixel larger than the text's actual pixel size and top-aligned, so it
    // stays beside the first line when the text wraps.
    row->addWidget(new SymbolView(symbol, tone, QFontInfo(text->font()).pixelSize() + 1), 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return label;
}
} // namespace

MenuView::MenuView(FritzModel& m, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent), m_model(m), m_openWindow(std::move(openWindow)), m_tabBar(new MenuTabBar),
      m_contentArea(new FittingScrollArea),
      m_messageText(new Text(Look::TextStyle::Caption, Look::Tone::Secondary))
{
    const int padding = DesignSize::scaled(designPadding);
    setFixedWidth(menuWidth());
    m_messageText->setObjectName(u"message"_s);
    m_message = labelled(u"info.circle"_s, Look::Tone::Secondary, m_messageText);
    m_message->hide();
    m_contentArea->setObjectName(u"content"_s);
    m_contentArea->setFixedWidth(contentWidth());

    auto* backdrop = new Backdrop;
    auto* stack = new QVBoxLayout(backdrop);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(12);
    // The list's order is the order on screen; the content area is inserted after the tab bar's
    // place below.
    const QList<QWidget*> fixedRows{new MenuHeader(m), new ActiveCallRow(m), m_tabBar,
                                    m_message,         new Divider,          new MenuFooter(m, m_openWindow)};
    for (QWidget* row : fixedRows) {
        // On a screen too low for the whole menu only the tab content gives way, and scrolls.
        QSizePolicy policy = row->sizePolicy();
        // Only the vertical policy is forced, so each row keeps its own horizontal behaviour.
        // Because only the content area stays flexible, a short screen shrinks it alone.
        policy.setVerticalPolicy(QSizePolicy::Fixed);
        row->setSizePolicy(policy);
        // The tab bar's focus ring lies in the spacing around it.
        if (row == m_tabBar)
            Overhang::addWidget(stack, row);
        else
            stack->addWidget(row);
    }
    stack->insertWidget(int(fixedRows.indexOf(m_tabBar)) + 1, m_contentArea);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(backdrop);

    // Picking only stores the raw value. The Settings handler further down then schedules the
    // refresh that moves the selection.
    connect(m_tabBar, &MenuTabBar::picked, this,
            [](MenuTab tab) { Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(tab)); });
    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::smartHomeChanged);
    refresher->follow(&m_model, &FritzModel::tamChanged);
    refresher->follow(&m_model, &FritzModel::activityChanged);
    refresher->follow(&m_model, &FritzModel::accessChanged);
    // Changes to other keys do not refresh the menu.
    connect(&Settings::shared(), &Settings::changed, refresher, [refresher](const QString& key) {
        if (key == MenuTabs::settingKey)
            refresher->schedule();
    });
}

int MenuView::menuWidth()
{
    return DesignSize::scaled(designWidth);
}

int MenuView::contentWidth()
{
    return menuWidth() - 2 * DesignSize::scaled(designPadding);
}

MenuView::Gate MenuView::needsAuth(bool hasPassword, const std::optional<QString>& authError)
{
    // A missing password wins over an error, so a leftover login error still shows the lock hint.
    if (!hasPassword)
        return Gate::lockHint;
    if (authError)
        return Gate::authError;
    return Gate::content;
}

bool MenuView::isGated(MenuTab tab)
{
    // The overview and system tabs show their content without a login.
    return tab == MenuTab::phone || tab == MenuTab::network || tab == MenuTab::smarthome;
}

MenuTab MenuView::selectedTab()
{
    // A missing stored value, or text that names no tab, falls back to the overview.
    return MenuTabs::fromRawValue(Settings::shared().value(MenuTabs::settingKey).toString())
        .value_or(MenuTab::overview);
}

QList<MenuTab> MenuView::tabs() const
{
    QList<MenuTab> offered;
    for (const MenuTab tab : MenuTabs::allCases)
        if (tab != MenuTab::smarthome || !m_model.smartDevices().isEmpty())
            offered << tab;
    return offered;
}

void MenuView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checked before refresh, which clears the flag.
    if (m_opening)
        m_model.unlockPassword();
    refresh();
}

void MenuView::focusInEvent(QFocusEvent* event)
{
    // Given the focus as a whole (the menu opens), the keyboard starts at the selected tab.
    QWidget::focusInEvent(event);
    m_tabBar->focusSelected();
}

void MenuView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_opening = true;
}

void MenuView::refresh()
{
    // Only the first refresh after opening resets the stored tab. While the menu stays open, a tab
    // that leaves the bar stays selected and its content stays shown.
    if (m_opening) {
        m_opening = false;
        // The tab bar comes on screen: a stored tab it does not offer gives way to the overview.
        if (!tabs().contains(selectedTab()))
            Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::overview));
    }
    m_tabBar->setTabs(tabs());
    m_tabBar->setSelected(selectedTab());
    m_tabBar->setPhoneDot(m_model.newTAMCount() > 0);
    showContent();
    const std::optional<QString>& message = m_model.lastMessage();
    m_messageText->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
}

void MenuView::showContent()
{
    const MenuTab tab = selectedTab();
    const Gate gate = isGated(tab) ? needsAuth(m_model.hasPassword(), m_model.authError()) : Gate::content;
    // An empty m_shown never equals a pair, so the first call always builds a view.
    if (m_shown != std::pair{tab, gate}) {
        // It is cleared before each new view. makeGate sets it again for a gate view, and a tab
        // view leaves it null.
        m_gateText = nullptr;
        // At once, not on the layout's next turn: the window takes its height from it before it paints.
        m_contentArea->setView(gate == Gate::content ? makeTab(tab) : makeGate(gate));
        m_shown = {tab, gate};
    }
    // The error text is written on every refresh, even when the view is kept, because the message
    // can change while the gate stays the same. m_gateText is set here because m_shown holds this
    // gate only after makeGate has built it.
    if (gate == Gate::authError)
        m_gateText->setText(m_model.authError().value_or(QString()));
}

QWidget* MenuView::makeTab(MenuTab tab)
{
    switch (tab) {
    case MenuTab::overview:
        return new OverviewTab(m_model);
    case MenuTab::phone:
        return new PhoneTab(m_model);
    case MenuTab::network:
        return new NetworkTab(m_model, m_openWindow);
    case MenuTab::smarthome:
        return new SmartHomeTab(m_model);
    case MenuTab::system:
        return new SystemTab(m_model, m_openWindow);
    }
    // This is reached only by a value outside the enum's cases, which gives no view.
    return nullptr;
}

QWidget* MenuView::makeGate(Gate gate)
{
    const bool locked = gate == Gate::lockHint;
    // The error gate gets its text from showContent right after it is built; only the lock hint's
    // text is fixed here.
    m_gateText = new Text(Look::TextStyle::Callout, locked ? Look::Tone::Secondary : Look::Tone::Orange);
    m_gateText->setObjectName(u"gate"_s);
    if (locked)
        m_gateText->setText(
            u"Für diese Funktionen bitte FRITZ!Box-Benutzer und Kennwort in den Einstellungen "
            "hinterlegen."_s);
    return labelled(locked ? u"lock"_s : u"exclamationmark.triangle"_s, m_gateText->tone(), m_gateText);
}
