/*
 * Builds a row as label, stretch, then the optional value in a borderless layout; the text-valued
 * constructor appends its elided text after the stretch, so it ends up at the right.
 */
#include "ui/widgets/Row.h"

#include "ui/widgets/ElidedText.h"

#include <QHBoxLayout>

Row::Row(const QString& label, QWidget* parent) : Row(label, nullptr, parent)
{
    m_text = new ElidedText(Look::TextStyle::Callout);
    layout()->addWidget(m_text);
}

Row::Row(const QString& label, QWidget* value, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Text(label, Look::TextStyle::Callout, Look::Tone::Secondary));
    row->addStretch(1);
    if (value)
        row->addWidget(value);
}

void Row::setValue(const QString& text)
{
    m_text->setText(text);
}
