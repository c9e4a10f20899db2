#include "ui/traffic/VolumePair.h"

#include "model/Fmt.h"
#include "ui/widgets/Text.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

// Lays out a received and a sent volume as two coloured texts in a row. setVolumes() formats both
// with Fmt::bytes behind an arrow.
VolumePair::VolumePair(QWidget* parent)
    : QWidget(parent), m_received(new Text(Look::TextStyle::Callout, Look::Tone::Blue)),
      m_sent(new Text(Look::TextStyle::Callout, Look::Tone::Green))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (Text* text : {m_received, m_sent}) {
        // Monospaced digits keep each text's width steady as the numbers change.
        text->setMonospacedDigits();
        row->addWidget(text, 0, Qt::AlignVCenter);
    }
}

void VolumePair::setVolumes(double received, double sent)
{
    m_received->setText(u"↓ "_s + Fmt::bytes(received));
    m_sent->setText(u"↑ "_s + Fmt::bytes(sent));
}
