#include "ui/widgets/FittingScrollArea.h"

#include "ui/widgets/SlimScrollBar.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

FittingScrollArea::FittingScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new SlimScrollBar);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus); // Tab stops at the view's controls only
    viewport()->setAutoFillBackground(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && QGuiApplication::mouseButtons() == Qt::NoButton && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

void FittingScrollArea::setView(QWidget* view)
{
    setWidget(view);
    view->setAutoFillBackground(false);
    view->installEventFilter(this);
    updateGeometry();
}

QSize FittingScrollArea::sizeHint() const
{
    const QWidget* view = widget();
    if (!view)
        return {};
    const int height = view->hasHeightForWidth() ? view->heightForWidth(width()) : view->sizeHint().height();
    return {view->sizeHint().width(), std::clamp(height, view->minimumHeight(), view->maximumHeight())};
}

QSize FittingScrollArea::minimumSizeHint() const
{
    return {0, 0};
}

bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The view's layout changed: what the area asks for changes with it, at once rather than
    // through the view's next request to the viewport.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
