#pragma once

#include <QListView>

// A scrolling list whose rows a delegate draws straight on the tab's surface: no frame, no
// background, no selection. Only the keyboard gives it the focus (a click never takes it from a
// text field); the arrow keys then move between the rows, a ring marks the current one, and
// Return or Space presses its button. The row under the pointer is tracked, so the delegate
// sees it as State_MouseOver.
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

private:
    int m_gap = 0;
};
