#pragma once

#include "model/Records.h"
#include "ui/look/Look.h"
#include "ui/widgets/RowDelegate.h"

class FritzModel;

// Draws one entry of the recent calls: the kind's symbol, the caller and a details line, and
// at the end the date, or while the pointer rests on the row and the call has a number, a
// button that dials it.
class CallRow : public RowDelegate
{
    Q_OBJECT
public:
    // Rows follow each other 36 apart: 30 for the row, 6 between rows (sizes of the design,
    // grown with the desktop's font).
    static constexpr int height = 36;
    // The frame of the kind symbol and the space after it, where the text begins.
    static constexpr int symbolFrame = 18;
    static constexpr int spacing = 8;
    // How far apart rows follow each other at the desktop's font: the design's height grown
    // with it, and at least what the text needs with the focus ring clear of it.
    static int pitch();

    explicit CallRow(FritzModel& model, QObject* parent = nullptr);

    struct Kind
    {
        QString symbol;
        Look::Tone tone;
        QString spoken;
    };
    static Kind kind(CallEntry::Kind kind);
    // The number when the name stands above it, and the number's origin; "" when neither.
    static QString details(const CallEntry& call);
    // What the row shows, as a screen reader reads it: kind, caller, details, date.
    static QString sentence(const CallEntry& call);
    static bool showsDial(const CallEntry& call, bool hover);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // Pressed or asked about only where the pointer rests: the dial button of a call with a number.
    QList<Button> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int rowHeight() const override { return pitch(); }

private:
    static QStringList detailParts(const CallEntry& call);
    static const CallEntry& call(const QModelIndex& index);
    // The row's content: what the focus ring along the row's edge goes around.
    static QRect content(const QRect& row);
    QRect dialButton(const QRect& row) const;

    FritzModel& m_model;
};
