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

protected:
    struct Button
    {
        QRect rect;
        QString help;
        std::function<void()> press;
    };
    // The buttons the row of `index` shows in `option.rect`, as painted, leading to trailing.
    virtual QList<Button> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    // How far apart rows follow each other.
    virtual int rowHeight() const = 0;

    QFont m_callout;
    QFont m_caption;
};
