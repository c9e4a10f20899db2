#pragma once

#include <QStringList>
#include <QWidget>

namespace WithinWidth {

// The names of the shown parts of `view` (of class `Part`) for which `test` holds.
template <class Part, class Test> QStringList partsWhere(const QWidget* view, Test test)
{
    QStringList parts;
    for (const Part* part : view->findChildren<Part*>())
        if (part->isVisibleTo(view) && test(part))
            parts << (part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                   : part->objectName());
    return parts;
}

inline bool beyondTheEdge(const QWidget* part, const QWidget* view)
{
    return part->mapTo(view, QPoint(part->width() - 1, 0)).x() >= view->width();
}

} // namespace WithinWidth

// The shown parts of `view` (of class `Part`) that reach past its right edge or are squeezed below
// what they need to show whole: with text from the router, however long, a view keeps its width
// and the text ends in "…" within it.
template <class Part = QWidget> QStringList partsBeyondTheWidth(const QWidget* view)
{
    return WithinWidth::partsWhere<Part>(view, [view](const Part* part) {
        return WithinWidth::beyondTheEdge(part, view) || part->width() < part->minimumSizeHint().width();
    });
}

// The shown parts of `view` that reach past its right edge, whatever they need to show whole.
inline QStringList partsBeyondTheEdge(const QWidget* view)
{
    return WithinWidth::partsWhere<QWidget>(
        view, [view](const QWidget* part) { return WithinWidth::beyondTheEdge(part, view); });
}
