#pragma once

#include "ui/widgets/TextColumn.h"

class ElidedText;
class Text;

// The text column of a row: a title line in the callout style over a detail line in the
// caption style and the secondary colour, one line each, ending in "…" where the room ends.
class TwoLines : public TextColumn
{
    Q_OBJECT
public:
    TwoLines();

    ElidedText* title() const { return m_title; }
    Text* detail() const { return m_detail; }

private:
    ElidedText* m_title;
    Text* m_detail;
};
