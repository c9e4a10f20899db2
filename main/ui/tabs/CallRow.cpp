/*
 * Draws each row of the recent calls and supplies its dial button and its spoken sentence. paint
 * looks up the entry through the CallListModel behind the index and puts the kind symbol at the
 * left. At the right it draws either the date or, while hovered with a dialable number, the dial
 * symbol. The caller and details lines fill the width left between them. content() and
 * dialButton() give the same geometry to paint and buttons, so the pressed area is the drawn
 * symbol.
 */
#include "ui/tabs/CallRow.h"

#include "model/Caller.h"
#include "model/FritzModel.h"
#include "model/NumberInfo.h"
#include "model/PhoneNumber.h"
#include "model/RouterText.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/CallListModel.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/RowPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Of a row's height, what the row itself takes; the rest lies between rows.
constexpr int shownHeight = 30;
constexpr int symbolSize = 14;
constexpr int buttonSize = 18;
} // namespace

CallRow::CallRow(FritzModel& model, QObject* parent) : RowDelegate(parent), m_model(model) {}

// Other, and any value the switch does not name, gets the plain phone symbol in green.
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
    // The number goes into the details only when a name takes the caller line; without a name,
    // Caller::text already shows the number.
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
    // For example, a missed call from "Anna" with number 030123 gives "Verpasster Anruf, Anna,
    // 030123", followed by the origin and date when present.
    QStringList parts{kind(call.kind).spoken, Caller::text(call.name, call.number)};
    parts << detailParts(call);
    if (!call.date.isEmpty())
        parts << RouterText::oneLine(call.date);
    return parts.join(u", "_s);
}

bool CallRow::showsDial(const CallEntry& call, bool hover)
{
    // A number whose dialable form is empty never gets the button, even under the pointer.
    return hover && !PhoneNumber::dialable(call.number).isEmpty();
}

const CallEntry& CallRow::call(const QModelIndex& index)
{
    // The index must come from a CallListModel: the cast is not checked.
    return static_cast<const CallListModel*>(index.model())->at(index.row());
}

int CallRow::pitch()
{
    // The larger of the scaled design height and what the two text lines plus the focus ring's
    // room above and below need.
    return std::max(DesignSize::scaled(height), lines().extent() + 2 * FocusRing::room);
}

QRect CallRow::content(const QRect& row)
{
    // The focus ring goes along the row's edge: in the space between rows, and beside the date.
    const int gap = (row.height() - DesignSize::scaled(shownHeight)) / 2;
    return row.adjusted(0, gap, -FocusRing::room, -gap);
}

QRect CallRow::dialButton(const QRect& row) const
{
    const QRect inside = content(row);
    const int size = DesignSize::scaled(buttonSize);
    // Right-aligned and vertically centred: with content from x 0 to right 299 and size 18, the
    // button starts at x 282.
    return {inside.right() + 1 - size, inside.y() + (inside.height() - size) / 2, size, size};
}

QList<RowDelegate::Button> CallRow::buttons(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const CallEntry& entry = call(index);
    if (!showsDial(entry, true))
        return {};
    // The number is captured by value, so the action does not keep a reference into the model's
    // list.
    return {{dialButton(option.rect), u"Anrufen"_s, [this, number = entry.number] { m_model.dial(number); }}};
}

void CallRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CallEntry& entry = call(index);
    const QPalette& palette = option.palette;
    const QRect row = content(option.rect);
    painter->save();
    const Kind look = kind(entry.kind);
    const int frame = DesignSize::scaled(symbolFrame);
    RowPainter::symbol(painter, QRect(row.x(), row.y(), frame, row.height()), look.symbol, look.tone,
                       DesignSize::scaled(symbolSize), palette);

    // trailing is the exclusive right edge the text lines must stop at; the date or button moves
    // it left.
    int trailing = row.right() + 1;
    if (showsDial(entry, option.state.testFlag(QStyle::State_MouseOver))) {
        const QRect button = dialButton(option.rect);
        RowPainter::symbol(painter, button, u"phone.fill"_s, Look::Tone::Accent,
                           DesignSize::scaled(symbolSize), palette);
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
    // The lines' ink in the middle of the row, so the marks above the first keep clear of the ring.
    const QRect& whole = option.rect;
    // Centred in the whole row rectangle, not in the content, then offset by the ink's top.
    const int top = whole.y() + (whole.height() - m_lines.extent()) / 2 + m_lines.ink.top();
    const int gap = DesignSize::scaled(spacing);
    const int left = row.x() + frame + gap;
    // The width is kept at 0 or more when the date or button leaves no room for the text.
    RowPainter::twoLines(painter, QRect(left, top, std::max(0, trailing - gap - left), m_lines.height),
                         Caller::text(entry.name, entry.number), m_callout, details(entry), m_caption,
                         palette);
    painter->restore();
}
