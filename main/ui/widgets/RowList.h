#pragma once

#include <QListView>

// A scrolling list whose rows a delegate draws straight on the tab's surface: no frame, no
// background, no selection, no keyboard focus (a click never takes it from a text field).
// The row under the pointer is tracked, so the delegate sees it as State_MouseOver.
class RowList : public QListView
{
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr);
};
