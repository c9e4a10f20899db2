#include "ui/widgets/TwoLines.h"

#include "ui/widgets/ElidedText.h"

#include <QVBoxLayout>

TwoLines::TwoLines(QWidget* parent)
    : QWidget(parent), m_title(new ElidedText(Look::TextStyle::Callout)),
      m_detail(new ElidedText(Look::TextStyle::Caption, Look::Tone::Secondary))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_detail);
}
