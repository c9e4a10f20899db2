#pragma once

#include <QListView>
#include <QPersistentModelIndex>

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

    // For rows whose height ends in a gap of `gap` to the next one: the last row's gap lies
    // past the list's lower edge, so rows that fit show without scrolling.
    void setRowGap(int gap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool inView(const QModelIndex& index) const;
    // The row that takes the focus coming in for `reason`: the current one or the one it left if
    // that is in view, else the first row in view, or the last one for Shift+Tab from below.
    QModelIndex rowTakingFocus(Qt::FocusReason reason) const;

    int m_gap = 0;
    QPersistentModelIndex m_left;
};
