#include "ui/widgets/Overhang.h"

#include <QBoxLayout>
#include <QWidget>

namespace {

class OverhangItem : public QWidgetItem
{
public:
    using QWidgetItem::QWidgetItem;

    QSize sizeHint() const override { return withoutMargins(QWidgetItem::sizeHint()); }
    QSize minimumSize() const override { return withoutMargins(QWidgetItem::minimumSize()); }
    QRect geometry() const override { return QWidgetItem::geometry().marginsRemoved(margins()); }
    // Not the base's: it would push a widget that reaches above or left of its parent back inside.
    void setGeometry(const QRect& place) override
    {
        if (!isEmpty())
            widget()->setGeometry(place.marginsAdded(margins()));
    }

private:
    QMargins margins() const { return widget()->contentsMargins(); }
    QSize withoutMargins(QSize size) const { return size.shrunkBy(margins()).expandedTo({0, 0}); }
};

} // namespace

void Overhang::addWidget(QBoxLayout* layout, QWidget* widget)
{
    // The layout's own adding takes the widget in as a child and shows it with the parent; only
    // the item that places it is replaced.
    layout->addWidget(widget);
    delete layout->takeAt(layout->count() - 1);
    layout->addItem(new OverhangItem(widget));
}
