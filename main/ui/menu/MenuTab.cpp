/*
 * Maps each menu tab to its stored raw value, its shown title and its icon's symbol name through
 * one static table, indexed by the enum's integer value. The public lookups all read that table.
 * fromRawValue walks the tabs in bar order and returns the first one whose raw value matches
 * exactly.
 */
#include "ui/menu/MenuTab.h"

using namespace Qt::StringLiterals;

namespace MenuTabs {

namespace {
struct Info
{
    QString rawValue;
    QString title;
    QString icon;
};

const Info& info(MenuTab tab)
{
    // The rows must follow the enum's order, because the lookup indexes by the enum's integer
    // value; the table is built once, on first use.
    static const std::array<Info, allCases.size()> table{{
        {u"overview"_s, u"Übersicht"_s, u"gauge.with.dots.needle.33percent"_s},
        {u"phone"_s, u"Telefon"_s, u"phone"_s},
        {u"network"_s, u"Netz"_s, u"network"_s},
        {u"smarthome"_s, u"Smart Home"_s, u"powerplug"_s},
        {u"system"_s, u"System"_s, u"gearshape.2"_s},
    }};
    // at() checks the index, so a value outside the enum's cases throws std::out_of_range instead
    // of reading past the table.
    return table.at(std::size_t(tab));
}
} // namespace

QString rawValue(MenuTab tab)
{
    return info(tab).rawValue;
}

std::optional<MenuTab> fromRawValue(const QString& text)
{
    for (const MenuTab tab : allCases)
        if (info(tab).rawValue == text)
            return tab;
    return std::nullopt;
}

QString title(MenuTab tab)
{
    return info(tab).title;
}

QString icon(MenuTab tab)
{
    return info(tab).icon;
}

} // namespace MenuTabs
