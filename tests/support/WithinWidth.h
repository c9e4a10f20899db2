#pragma once

#include <QStringList>
#include <QWidget>

// The shown parts of `view` (of class `Part`) that reach past its right edge or are squeezed below
// what they need to show whole: with text from the router, however long, a view keeps its width
// and the text ends in "…" within it.
template <class Part = QWidget> QStringList partsBeyondTheWidth(const QWidget* view)
{
    QStringList parts;
    for (const Part* part : view->findChildren<Part*>()) {
        if (!part->isVisibleTo(view))
            continue;
        const int right = part->mapTo(view, QPoint(part->width() - 1, 0)).x();
        if (right >= view->width() || part->width() < part->minimumSizeHint().width())
            parts << (part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                   : part->objectName());
    }
    return parts;
}
