#include "ui/widgets/Overhang.h"

#include <QBoxLayout>
#include <QWidget>
#include <optional>

namespace {

class OverhangItem : public QWidgetItem
{
public:
    OverhangItem(QWidget* widget, std::optional<QMargins> reach) : QWidgetItem(widget), m_reach(reach) {}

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
    QMargins margins() const { return m_reach.value_or(widget()->contentsMargins()); }
    QSize withoutMargins(QSize size) const { return size.shrunkBy(margins()).expandedTo({0, 0}); }

    std::optional<QMargins> m_reach;
};

void add(QBoxLayout* layout, QWidget* widget, std::optional<QMargins> reach)
{
    // The layout's own adding takes the widget in as a child and shows it with the parent; only
    // the item that places it is replaced.
    layout->addWidget(widget);
    delete layout->takeAt(layout->count() - 1);
    layout->addItem(new OverhangItem(widget, reach));
}

} // namespace

void Overhang::addWidget(QBoxLayout* layout, QWidget* widget)
{
    add(layout, widget, std::nullopt);
}

void Overhang::addWidget(QBoxLayout* layout, QWidget* widget, QMargins reach)
{
    add(layout, widget, reach);
}
