#pragma once

#include <QObject>

class QWidget;

// Counts the paint events of a widget and of every widget inside it at the time it is made,
// for checking that an update which changes nothing visible repaints nothing.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* root);

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_count = 0;
};
