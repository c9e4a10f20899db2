#pragma once

#include <QScrollArea>

// A borderless, see-through area that scrolls its view up and down: as high as the view at the
// area's width while there is room for it, lower where its window is (the view then scrolls). It
// follows the view as that grows or shrinks. A control inside that takes the keyboard focus from
// outside is scrolled into view (Tab from inside does so by itself); a click does not scroll,
// as what is clicked is in view.
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit FittingScrollArea(QWidget* parent = nullptr);

    // Shows `view` in place of the one before, which is deleted.
    void setView(QWidget* view);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
