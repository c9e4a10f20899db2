/*
 * Draws and hit-tests one row of the device list. parts() splits a row's rectangle into the
 * connection symbol, the text lines, an optional wake button and the star, laid out from the right
 * edge; paint() and buttons() both call it with the same rectangle, so what is drawn and what can
 * be clicked coincide. A view index is first mapped through the filter and then read from the host
 * list model. The static helpers give the symbol name, the detail line, the screen-reader sentence
 * and the context menu. rowHeight, rowGap and ringRect size a row around the measured text lines
 * in m_lines.
 */
#include "ui/tabs/HostRow.h"

#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "ui/desktop/Clipboard.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/HostFilter.h"
#include "ui/tabs/HostListModel.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/RowPainter.h"

#include <QMenu>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Sizes of the design, grown with the desktop's font.
constexpr int iconFrame = 18;
constexpr int spacing = 8;
constexpr int designSymbolSize = 14;
constexpr int buttonSize = 18;
} // namespace

HostRow::HostRow(FritzModel& model, const HostListModel& hosts, const HostFilter& filter, QObject* parent)
    : RowDelegate(parent), m_model(model), m_hosts(hosts), m_filter(filter)
{}

// "802.11" maps to wifi and "Ethernet" to the cable connector; any other value, an empty one
// included, gets the dotted circle.
QString HostRow::interfaceSymbol(const QString& iface)
{
    if (iface == u"802.11")
        return u"wifi"_s;
    if (iface == u"Ethernet")
        return u"cable.connector"_s;
    return u"circle.dotted"_s;
}

QString HostRow::detail(const NetHost& host)
{
    QStringList parts;
    // Parts that are empty are left out, so a non-guest without an IP gets an empty second line.
    if (!host.ip.isEmpty())
        parts << RouterText::oneLine(host.ip);
    if (host.guest)
        parts << u"Gast"_s;
    return parts.join(u" · "_s);
}

bool HostRow::showsWake(const NetHost& host)
{
    // The button shows only for an inactive device with a MAC on "Ethernet". menu() offers wake
    // for any device with a MAC, whatever its interface or state.
    return !host.active && !host.mac.isEmpty() && host.iface == u"Ethernet";
}

QString HostRow::sentence(const HostItem& item)
{
    const NetHost& host = item.host;
    QStringList parts;
    // Empty fields are skipped, and an interface other than the two known ones adds no connection
    // word. The state word is always added, so the sentence is never empty. For example, an
    // active, watched wired device named "NAS" without an IP reads "NAS, LAN, aktiv, Kommen/Gehen
    // wird gemeldet".
    if (!host.name.isEmpty())
        parts << RouterText::oneLine(host.name);
    if (!host.ip.isEmpty())
        parts << RouterText::oneLine(host.ip);
    if (host.guest)
        parts << u"Gast"_s;
    if (host.iface == u"802.11")
        parts << u"WLAN"_s;
    else if (host.iface == u"Ethernet")
        parts << u"LAN"_s;
    parts << (host.active ? u"aktiv"_s : u"nicht aktiv"_s);
    if (item.watched)
        parts << u"Kommen/Gehen wird gemeldet"_s;
    return parts.join(u", "_s);
}

QMenu* HostRow::menu(FritzModel& model, const NetHost& host, QWidget* parent)
{
    // The menu is owned by parent and is not shown here; the caller pops it up and decides when it
    // is deleted.
    auto* menu = new QMenu(parent);
    // Copies of the addresses: the row may show another device by the time an item is chosen.
    menu->addAction(u"IP kopieren"_s, [ip = host.ip] { Clipboard::copyPlainText(ip); });
    // Both copy items are added even when the address is empty.
    menu->addAction(u"MAC kopieren"_s, [mac = host.mac] { Clipboard::copyPlainText(mac); });
    if (!host.mac.isEmpty())
        menu->addAction(u"Wake-on-LAN senden"_s, &model, [&model, host] { model.wake(host); });
    return menu;
}

int HostRow::rowHeight() const
{
    // The gap counts as part of the upper row, below its text.
    return m_lines.height + rowGap();
}

int HostRow::rowGap() const
{
    // The ring takes its room on either side of the text, and a pixel keeps it off the next row's.
    const QMargins& ink = m_lines.ink;
    // For example, with ink of 1 above and 2 below and a ring room of 2, the minimum is 1 + 2 + 2
    // + 1 = 6, which wins over a scaled gap of 5.
    return std::max(DesignSize::scaled(designGap), ink.top() + ink.bottom() + FocusRing::room + 1);
}

QRect HostRow::ringRect(const QRect& row) const
{
    // The ring starts room above the row's top and spans the lines' extent plus room on both
    // sides.
    return {row.x(), row.y() - FocusRing::room, row.width(), m_lines.extent() + 2 * FocusRing::room};
}

HostRow::Parts HostRow::parts(const QRect& row, const NetHost& host) const
{
    // A row's text begins as far down as the marks above the name reach, in the gap above it:
    // the list would cut them in its first row.
    const QRect content(row.x(), row.y() + m_lines.ink.top(), row.width(), m_lines.height);
    const int size = DesignSize::scaled(buttonSize);
    const int gap = DesignSize::scaled(spacing);
    // A square of size whose right edge ends just before right, centred vertically in the text
    // band. For example, with content at y 10, height 34 and size 18, its top is at 10 + 8 = 18.
    const auto button = [&content, size](int right) {
        return QRect(right - size, content.y() + (content.height() - size) / 2, size, size);
    };
    Parts p;
    p.symbol = QRect(content.x(), content.y(), DesignSize::scaled(iconFrame), content.height());
    // QRect::right() is the last pixel, so right() + 1 puts the star flush with the row's right
    // edge.
    p.star = button(content.right() + 1);
    int end = p.star.x();
    if (showsWake(host)) {
        // The wake button sits one gap left of the star, and the text then ends one gap before the
        // wake button.
        p.wake = button(end - gap);
        end = p.wake.x();
    }
    const int left = p.symbol.right() + 1 + gap;
    // Clamped to zero so that a row narrower than its symbol and buttons never gets a negative
    // width.
    p.lines = QRect(left, content.y(), std::max(0, end - gap - left), content.height());
    return p;
}

const HostItem& HostRow::item(const QModelIndex& index) const
{
    // The index counts rows of the filter; mapping it gives the row in m_hosts. The reference
    // points into the model's list and holds only until that list changes.
    return m_hosts.at(m_filter.mapToSource(index).row());
}

void HostRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const HostItem& row = item(index);
    const NetHost& host = row.host;
    const QPalette& palette = option.palette;
    const Parts p = parts(option.rect, host);
    // Saved and restored so that pen, brush or font changes made by RowPainter do not carry over
    // to the next row.
    painter->save();
    const int symbolSize = DesignSize::scaled(designSymbolSize);
    RowPainter::symbol(painter, p.symbol, interfaceSymbol(host.iface),
                       host.active ? Look::Tone::Green : Look::Tone::Secondary, symbolSize, palette);
    RowPainter::twoLines(painter, p.lines, RouterText::oneLine(host.name), m_callout, detail(host), m_caption,
                         palette);
    // The same emptiness test that buttons() uses, so a drawn wake button is always clickable.
    if (!p.wake.isEmpty())
        RowPainter::symbol(painter, p.wake, u"power"_s, Look::Tone::Accent, symbolSize, palette);
    RowPainter::symbol(painter, p.star, row.watched ? u"star.fill"_s : u"star"_s,
                       row.watched ? Look::Tone::Yellow : Look::Tone::Secondary, symbolSize, palette);
    painter->restore();
}

QList<RowDelegate::Button> HostRow::buttons(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    // A copy: pressing a button changes the list the row's reference points into.
    const NetHost host = item(index).host;
    const Parts p = parts(option.rect, host);
    QList<Button> list;
    if (!p.wake.isEmpty())
        list.append({p.wake, u"Wake-on-LAN"_s, [this, host] { m_model.wake(host); }});
    list.append({p.star, u"Kommen/Gehen melden"_s, [this, host] { m_model.toggleWatch(host); }});
    return list;
}
