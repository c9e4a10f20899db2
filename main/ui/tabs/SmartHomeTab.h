#pragma once

#include <QHash>
#include <QWidget>

class FritzModel;
class FittingScrollArea;
class QVBoxLayout;
class SmartRow;

// The tab "Smart Home": one row per smart-home device, in the router's order, in a scrolling
// list that grows with the rows up to a fixed height.
class SmartHomeTab : public QWidget
{
    Q_OBJECT
public:
    explicit SmartHomeTab(FritzModel& model, QWidget* parent = nullptr);

    // The list's height for `count` devices: 52 each, at most 380 (grown with the desktop's font).
    static int listHeight(qsizetype count);

private:
    // The height the list gives each device, and the space between two rows, as designed.
    static constexpr int rowPitch = 52;
    static constexpr int rowSpacing = 8;

    void refresh();

    FritzModel& m_model;
    FittingScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    // Rows by device, so a row that stays keeps its widgets (hover, focus) across reloads.
    QHash<QString, SmartRow*> m_byKey;
    QList<SmartRow*> m_order;
};
