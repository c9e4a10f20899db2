#pragma once

#include <QWidget>

// A window as large as the one view it holds: the view's preferred width within the view's own
// limits, and the height the view needs at that width. It follows the view when that grows or
// shrinks, and can be neither resized by hand nor maximised.
class ContentWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes over `content`.
    explicit ContentWindow(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The size `content` asks for, as above.
    static QSize fitting(const QWidget& content);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fit();

    QWidget* m_content;
};
