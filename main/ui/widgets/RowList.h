#pragma once

#include <QListView>
#include <QPersistentModelIndex>

class RowDelegate;

// A scrolling list whose rows a delegate draws straight on the tab's surface: no frame, no
// background, no selection. Only the keyboard gives it the focus (a click never takes it from a
// text field); the arrow keys then move between the rows, a ring marks the current one, and
// Return or Space presses its button. The row under the pointer is tracked, so the delegate
// sees it as State_MouseOver. The focus always comes to a row in view, so the list does not
// scroll when it takes it; while the list has no focus, no row is current.
class RowList : public QListView
{
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr);

    // Rows drawn by `delegate`, which the list takes over. Where its rows end in a gap to the
    // next one, the last row's gap lies past the list's lower edge, so rows that fit show
    // without scrolling. Where its focus ring reaches past the rows, the list keeps room for it
    // above and below them.
    void setRowDelegate(RowDelegate* delegate);
    // That room: how far the list reaches past the place of its rows (see Overhang).
    QMargins ringReach() const { return m_reach; }
    // A fixed height of `height` for the rows, besides that room.
    void setRowsHeight(int height);

    void doItemsLayout() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool inView(const QModelIndex& index) const;
    // The row that takes the focus coming in for `reason`: the current one or the one it left if
    // that is in view, else the first row in view, or the last one for Shift+Tab from below.
    QModelIndex rowTakingFocus(Qt::FocusReason reason) const;
    void paintRing();

    RowDelegate* m_rows = nullptr;
    QMargins m_reach;
    QPersistentModelIndex m_left;
};
