#pragma once

#include <QWidget>

class QButtonGroup;

// A row of exclusive choices drawn as one control: a rounded track with the chosen segment
// raised on it. None may be chosen.
class SegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList& labels, QWidget* parent = nullptr);

    // The segments as buttons, with their index as id.
    QButtonGroup* group() const { return m_group; }
    // Checks segment `index`; an index outside the segments checks none.
    void setCurrent(int index);
    // The checked segment, or -1.
    int current() const;

signals:
    // The user chose segment `index`.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
};
