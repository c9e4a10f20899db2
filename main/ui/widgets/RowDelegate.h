#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <functional>

// The common part of the delegates that draw list rows: rows of one height, in the callout and
// caption styles, with borderless buttons that a click presses and that explain themselves in a
// tooltip. Return or Space on the current row presses its last button (the one at its end).
class RowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RowDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // How far apart rows follow each other.
    virtual int rowHeight() const = 0;
    // The part of that height below what a row shows: the space before the next row.
    virtual int rowGap() const { return 0; }
    // Where the focus ring goes around the row drawn in `row`: clear of its text and of the text
    // of the rows around it. It may reach past `row` (the list keeps room for it at its ends).
    virtual QRect ringRect(const QRect& row) const { return row; }

protected:
    struct Button
    {
        QRect rect;
        QString help;
        std::function<void()> press;
    };
    // The buttons the row of `index` shows in `option.rect`, as painted, leading to trailing.
    virtual QList<Button> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    // A title line in the callout style over a details line in the caption style: their height,
    // and how far their ink reaches above the first (marks over capitals) and below the second.
    struct Lines
    {
        int height;
        QMargins ink;
        // From the top of the marks to the bottom of the descenders.
        int extent() const { return ink.top() + height + ink.bottom(); }
    };
    static Lines lines();

    QFont m_callout;
    QFont m_caption;
    const Lines m_lines;
};
