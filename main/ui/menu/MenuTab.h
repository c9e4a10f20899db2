#pragma once

#include <QString>
#include <array>
#include <optional>

// The areas of the menu's tab bar, in the bar's order; the selected one is stored under
// "menuTab" as its raw value.
enum class MenuTab { overview, phone, network, smarthome, system };

namespace MenuTabs {

inline const QString settingKey = QStringLiteral("menuTab");
inline constexpr std::array allCases{MenuTab::overview, MenuTab::phone, MenuTab::network, MenuTab::smarthome,
                                     MenuTab::system};

QString rawValue(MenuTab tab);
// The tab of one of the five raw values (exactly, case-sensitive); none for any other text.
std::optional<MenuTab> fromRawValue(const QString& text);
QString title(MenuTab tab);
// The symbol name of the tab's icon.
QString icon(MenuTab tab);

} // namespace MenuTabs
