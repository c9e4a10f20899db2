#include "ui/look/BackdropWindow.h"

#include "ui/look/Compositor.h"

BackdropWindow::BackdropWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    followDesktop();
}

void BackdropWindow::setVisible(bool visible)
{
    if (visible && !isVisible())
        followDesktop();
    QWidget::setVisible(visible);
}

void BackdropWindow::followDesktop()
{
    const bool seeThrough = Compositor::blursBehind();
    if (seeThrough == isSeeThrough())
        return;
    if (testAttribute(Qt::WA_WState_Created))
        destroy();
    setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    // Translucency sets this and does not take it back; an opaque window starts from its colour.
    setAttribute(Qt::WA_NoSystemBackground, seeThrough);
    seeThroughChanged();
}
