#pragma once

#include "ui/widgets/Text.h"

class QTextLayout;

// A Text of as many lines as it needs that never widens its row: it breaks between words, and
// inside a word wider than its room (a long address, say), so all of it shows.
class FlowText : public Text
{
    Q_OBJECT
public:
    explicit FlowText(const QString& text, Look::TextStyle style = Look::TextStyle::Body,
                      Look::Tone tone = Look::Tone::Primary, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines `width` wide; gives the height of all lines and the width of
    // the longest.
    QSizeF layOut(QTextLayout& layout, qreal width) const;
};
