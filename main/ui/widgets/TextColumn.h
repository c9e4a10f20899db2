#pragma once

#include <QVBoxLayout>

class Text;

// Lines of text one under the other, each placed as tall as its font's line. A line's label
// reaches past its place by the room its font's ink takes above the ascent and below the
// descent (its contents margins, see Overhang), so marks above capitals and descenders show
// whole while the lines keep their places. Neighbouring labels overlap there and both show.
class TextColumn : public QVBoxLayout
{
    Q_OBJECT
public:
    using QVBoxLayout::QVBoxLayout;

    void addLine(Text* line);
    // How far the ink of the first line reaches above the column and that of the last below it:
    // the room a widget that the column fills must give it beyond its own edges.
    QMargins overhang() const;

    // How far the ink of `font`'s letters reaches above its ascent and below its descent.
    static QMargins inkRoom(const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<Text*> m_lines;
};
