#pragma once

#include "ui/widgets/Text.h"

// A Text limited to one line: where the room is too narrow it ends in "…" instead of widening
// its row.
class ElidedText : public Text
{
    Q_OBJECT
public:
    using Text::Text;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
