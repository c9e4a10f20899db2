/*
 * Gives each settings section a bold title above a rounded group box whose rows stack in a column.
 * Rows go through FormGroup::add, which sets their vertical padding; the box draws the dividing
 * lines between visible rows itself, so hiding a row needs no further work.
 */
#include "ui/settings/FormSection.h"

#include "ui/widgets/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The rounded box behind the rows; the lines follow the rows that are visible.
class FormGroup : public QWidget
{
public:
    explicit FormGroup(QWidget* parent) : QWidget(parent), m_rows(new QVBoxLayout(this))
    {
        // The side margins of 12 match the inset of the dividing lines drawn in paintEvent.
        m_rows->setContentsMargins(12, 4, 12, 4);
        m_rows->setSpacing(0);
    }

    void add(QWidget* row)
    {
        row->setContentsMargins(0, 7, 0, 7);
        m_rows->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill and the line strength differ between dark and light palettes so the box stays
        // faint on either.
        const bool dark = Look::isDark(palette());
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(dark ? 0.14f : 0.1f);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        painter.fillPath(box, dark ? QColor(255, 255, 255, 14) : QColor(255, 255, 255, 160));
        painter.setPen(QPen(line, 1));
        painter.drawPath(box);
        // Antialiasing is turned off for the dividers so the 1-wide lines fall on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QWidget* previous = nullptr;
        for (int i = 0; i < m_rows->count(); ++i) {
            const QWidget* row = m_rows->itemAt(i)->widget();
            // Hidden rows are skipped, so no two lines meet where a row is gone and no line sits
            // above the first visible row.
            if (!row || row->isHidden())
                continue;
            if (previous)
                painter.drawLine(QPointF(12, row->y()), QPointF(width() - 12, row->y()));
            previous = row;
        }
    }

private:
    QVBoxLayout* m_rows;
};

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent), m_group(new FormGroup(this))
{
    auto* header = new Text(title, Look::TextStyle::Body);
    header->setWeight(QFont::DemiBold);
    header->setContentsMargins(4, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(header);
    column->addWidget(m_group);
}

QWidget* FormSection::addRow(QWidget* row)
{
    // Returns the row so the caller can keep it, for instance to hide it later.
    m_group->add(row);
    return row;
}

QWidget* FormSection::addRow(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new Text(label, Look::TextStyle::Body));
    line->addStretch(1);
    line->addWidget(control);
    // The label's text also becomes the control's accessible name.
    control->setAccessibleName(label);
    return addRow(row);
}

QWidget* FormSection::addCaption(const QString& text)
{
    // The caption goes inside the group as a row of its own, with a divider above it like any
    // other row.
    auto* caption = new Text(text, Look::TextStyle::Caption, Look::Tone::Secondary);
    caption->setWordWrap(true);
    return addRow(caption);
}
