#pragma once

#include <QProxyStyle>

// Fusion with three mends: pop-ups (menus, a picker's list) take the palette of the window they
// open from, as its controls do, an empty check box keeps a visible edge on a dark window, and a
// check box shows the keyboard focus on its box alone, not over its text.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    AppStyle();

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
