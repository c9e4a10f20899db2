#include "ui/tabs/CallRow.h"

#include "model/Caller.h"
#include "model/FritzModel.h"
#include "model/NumberInfo.h"
#include "model/PhoneNumber.h"
#include "model/RouterText.h"
#include "ui/tabs/CallListModel.h"
#include "ui/widgets/RowPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int gap = (CallRow::height - 30) / 2;
constexpr int symbolSize = 14;
constexpr int buttonSize = 18;
} // namespace

CallRow::CallRow(FritzModel& model, QObject* parent) : RowDelegate(parent), m_model(model) {}

CallRow::Kind CallRow::kind(CallEntry::Kind kind)
{
    switch (kind) {
    case CallEntry::Kind::Incoming:
        return {u"phone.arrow.down.left"_s, Look::Tone::Green, u"Eingehender Anruf"_s};
    case CallEntry::Kind::Missed:
        return {u"phone.down.fill"_s, Look::Tone::Red, u"Verpasster Anruf"_s};
    case CallEntry::Kind::Outgoing:
        return {u"phone.arrow.up.right"_s, Look::Tone::Blue, u"Ausgehender Anruf"_s};
    case CallEntry::Kind::Rejected:
        return {u"phone.down"_s, Look::Tone::Red, u"Abgewiesener Anruf"_s};
    case CallEntry::Kind::Other:
        break;
    }
    return {u"phone"_s, Look::Tone::Green, u"Anruf"_s};
}

QStringList CallRow::detailParts(const CallEntry& call)
{
    QStringList parts;
    if (!call.name.isEmpty() && !call.number.isEmpty())
        parts << RouterText::oneLine(call.number);
    if (const auto origin = NumberInfo::describe(call.number))
        parts << *origin;
    return parts;
}

QString CallRow::details(const CallEntry& call)
{
    return detailParts(call).join(u" · "_s);
}

QString CallRow::sentence(const CallEntry& call)
{
    QStringList parts{kind(call.kind).spoken, Caller::text(call.name, call.number)};
    parts << detailParts(call);
    if (!call.date.isEmpty())
        parts << RouterText::oneLine(call.date);
    return parts.join(u", "_s);
}

bool CallRow::showsDial(const CallEntry& call, bool hover)
{
    return hover && !PhoneNumber::dialable(call.number).isEmpty();
}

const CallEntry& CallRow::call(const QModelIndex& index)
{
    return static_cast<const CallListModel*>(index.model())->at(index.row());
}

QRect CallRow::dialButton(const QRect& row)
{
    const QRect content = row.adjusted(0, gap, 0, -gap);
    return {content.right() + 1 - buttonSize, content.y() + (content.height() - buttonSize) / 2, buttonSize,
            buttonSize};
}

QList<RowDelegate::Button> CallRow::buttons(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const CallEntry& entry = call(index);
    if (!showsDial(entry, true))
        return {};
    return {{dialButton(option.rect), u"Anrufen"_s, [this, number = entry.number] { m_model.dial(number); }}};
}

void CallRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CallEntry& entry = call(index);
    const QPalette& palette = option.palette;
    const QRect row = option.rect.adjusted(0, gap, 0, -gap);
    painter->save();
    const Kind look = kind(entry.kind);
    RowPainter::symbol(painter, QRect(row.x(), row.y(), symbolFrame, row.height()), look.symbol, look.tone,
                       symbolSize, palette);

    int trailing = row.right() + 1;
    if (showsDial(entry, option.state.testFlag(QStyle::State_MouseOver))) {
        const QRect button = dialButton(option.rect);
        RowPainter::symbol(painter, button, u"phone.fill"_s, Look::Tone::Accent, symbolSize, palette);
        trailing = button.x();
    } else {
        // However long the router's date, the caller keeps most of the row.
        const QString shown = RouterText::oneLine(entry.date);
        const int width =
            std::min(int(std::ceil(QFontMetricsF(m_caption).horizontalAdvance(shown))), row.width() / 3);
        const QRect date(trailing - width, row.y(), width, row.height());
        RowPainter::line(painter, date, shown, m_caption, Look::Tone::Secondary, palette, Qt::AlignRight);
        trailing = date.x();
    }
    const int left = row.x() + symbolFrame + spacing;
    RowPainter::twoLines(painter, QRect(left, row.y(), std::max(0, trailing - spacing - left), row.height()),
                         Caller::text(entry.name, entry.number), m_callout, details(entry), m_caption,
                         palette);
    painter->restore();
}
