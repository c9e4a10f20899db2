#include "ui/widgets/ContentWindow.h"

#include "ui/widgets/OnScreen.h"
#include "ui/widgets/ScreenFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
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
    // The content may build what it shows as it comes on screen; the window maps at its final size.
    OnScreen::keep(this, [this] {
        settle(*m_content);
        fit();
    });
}

QSize ContentWindow::fitting(const QWidget& content)
{
    const int width = std::clamp(content.sizeHint().width(), content.minimumWidth(), content.maximumWidth());
    const int height =
        content.hasHeightForWidth() ? content.heightForWidth(width) : content.sizeHint().height();
    return {width, std::clamp(height, content.minimumHeight(), content.maximumHeight())};
}

void ContentWindow::settle(QWidget& content)
{
    // Sent rather than activated directly, so that views watching for it (a scroll area's) learn
    // of it as they would from the event loop.
    const QList<QWidget*> inner = content.findChildren<QWidget*>();
    for (auto widget = inner.crbegin(); widget != inner.crend(); ++widget) {
        if ((*widget)->layout() && (*widget)->isVisible()) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(*widget, &request);
        }
    }
    if (QLayout* layout = content.layout())
        layout->activate();
}

void ContentWindow::fit()
{
    setFixedSize(fitting(*m_content).boundedTo(ScreenFit::room(*this)));
    m_content->setGeometry(rect());
}

bool ContentWindow::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) // the content's size changed
        fit();
    return QWidget::event(event);
}
