#pragma once

#include <QScrollBar>

// The scroll bar of the menu's lists: a thin rounded handle in the text colour, without arrows
// or track, so it fits the translucent menu in light and dark; it keeps a gap to the rows.
class SlimScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit SlimScrollBar(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();
};
