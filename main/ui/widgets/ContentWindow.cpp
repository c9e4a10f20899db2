#include "ui/widgets/ContentWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

// A window of fixed size offers no maximise button: window managers that go by these flags
// rather than by the size limits would show one.
ContentWindow::ContentWindow(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_content(content)
{
    m_content->setParent(this);
    fit();
}

QSize ContentWindow::fitting(const QWidget& content)
{
    const int width = std::clamp(content.sizeHint().width(), content.minimumWidth(), content.maximumWidth());
    const int height =
        content.hasHeightForWidth() ? content.heightForWidth(width) : content.sizeHint().height();
    return {width, std::clamp(height, content.minimumHeight(), content.maximumHeight())};
}

void ContentWindow::fit()
{
    setFixedSize(fitting(*m_content));
    m_content->setGeometry(rect());
}

bool ContentWindow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) // the content's size changed
        fit();
    return QWidget::event(event);
}

void ContentWindow::showEvent(QShowEvent* event)
{
    // The content may build what it shows as it comes on screen; its layouts settle before the
    // window takes its size, so the window maps at its final size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fit();
    QWidget::showEvent(event);
}
