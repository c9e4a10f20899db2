/*
 * Builds a TextColumn of an eliding callout title over an eliding secondary caption, without
 * margins or spacing.
 */
#include "ui/widgets/TwoLines.h"

#include "ui/widgets/ElidedText.h"

TwoLines::TwoLines()
    : m_title(new ElidedText(Look::TextStyle::Callout)),
      m_detail(new ElidedText(Look::TextStyle::Caption, Look::Tone::Secondary))
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    addLine(m_title);
    addLine(m_detail);
}
