#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

// Over a scrolling form the wheel scrolls the form: a control takes the wheel only while it has
// the keyboard focus, and the wheel never hands it the focus. Controls added to the form later
// are covered as well.
class ScrollingWheel : public QObject
{
    Q_OBJECT
public:
    static void install(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollingWheel(QAbstractScrollArea* area);
    void watch(QWidget* widget);

    QAbstractScrollArea* m_area;
};
