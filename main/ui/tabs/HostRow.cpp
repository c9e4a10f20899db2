#include "ui/tabs/HostRow.h"

#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "ui/desktop/Clipboard.h"
#include "ui/tabs/HostFilter.h"
#include "ui/tabs/HostListModel.h"
#include "ui/widgets/RowPainter.h"
#include "ui/widgets/TextColumn.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int iconFrame = 18;
constexpr int spacing = 8;
constexpr int symbolSize = 14;
constexpr int buttonSize = 18;
} // namespace

HostRow::HostRow(FritzModel& model, const HostListModel& hosts, const HostFilter& filter, QObject* parent)
    : RowDelegate(parent), m_model(model), m_hosts(hosts), m_filter(filter),
      m_lead(std::min(rowGap, TextColumn::inkRoom(m_callout).top()))
{}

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
    if (!host.ip.isEmpty())
        parts << RouterText::oneLine(host.ip);
    if (host.guest)
        parts << u"Gast"_s;
    return parts.join(u" · "_s);
}

bool HostRow::showsWake(const NetHost& host)
{
    return !host.active && !host.mac.isEmpty() && host.iface == u"Ethernet";
}

QString HostRow::sentence(const HostItem& item)
{
    const NetHost& host = item.host;
    QStringList parts;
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
    auto* menu = new QMenu(parent);
    // Copies of the addresses: the row may show another device by the time an item is chosen.
    menu->addAction(u"IP kopieren"_s, [ip = host.ip] { Clipboard::copyPlainText(ip); });
    menu->addAction(u"MAC kopieren"_s, [mac = host.mac] { Clipboard::copyPlainText(mac); });
    if (!host.mac.isEmpty())
        menu->addAction(u"Wake-on-LAN senden"_s, &model, [&model, host] { model.wake(host); });
    return menu;
}

int HostRow::rowHeight() const
{
    return QFontMetrics(m_callout).height() + QFontMetrics(m_caption).height() + rowGap;
}

HostRow::Parts HostRow::parts(const QRect& row, const NetHost& host) const
{
    const QRect content = row.adjusted(0, m_lead, 0, m_lead - rowGap);
    const auto button = [&content](int right) {
        return QRect(right - buttonSize, content.y() + (content.height() - buttonSize) / 2, buttonSize,
                     buttonSize);
    };
    Parts p;
    p.symbol = QRect(content.x(), content.y(), iconFrame, content.height());
    p.star = button(content.right() + 1);
    int end = p.star.x();
    if (showsWake(host)) {
        p.wake = button(end - spacing);
        end = p.wake.x();
    }
    const int left = p.symbol.right() + 1 + spacing;
    p.lines = QRect(left, content.y(), std::max(0, end - spacing - left), content.height());
    return p;
}

const HostItem& HostRow::item(const QModelIndex& index) const
{
    return m_hosts.at(m_filter.mapToSource(index).row());
}

void HostRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const HostItem& row = item(index);
    const NetHost& host = row.host;
    const QPalette& palette = option.palette;
    const Parts p = parts(option.rect, host);
    painter->save();
    RowPainter::symbol(painter, p.symbol, interfaceSymbol(host.iface),
                       host.active ? Look::Tone::Green : Look::Tone::Secondary, symbolSize, palette);
    RowPainter::twoLines(painter, p.lines, RouterText::oneLine(host.name), m_callout, detail(host), m_caption,
                         palette);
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
