#pragma once

#include <QWidget>

// A window as large as the one view it holds: the view's preferred width within the view's own
// limits, and the height the view needs at that width, both at most what the free area of the
// screen leaves (the view then scrolls). It follows the view when that grows or shrinks, and can
// be neither resized by hand nor maximised.
class ContentWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes over `content`.
    explicit ContentWindow(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The size `content` asks for, as above, without the screen's limit.
    static QSize fitting(const QWidget& content);
    // Lays out `content` at once, inner layouts first, so that each level measures the settled
    // one inside it: a view that builds parts of itself as it comes on screen tells its parent of
    // its new size only through a posted layout request, one level per turn of the event loop.
    static void settle(QWidget& content);

protected:
    bool event(QEvent* event) override;

private:
    void fit();

    QWidget* m_content;
};
