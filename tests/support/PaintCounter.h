#pragma once

#include <QObject>

class QWidget;

// Counts the paint events of a widget and of every widget inside it at the time of counting,
// to show that something did not repaint.
class PaintCounter : public QObject
{
    Q_OBJECT
public:
    explicit PaintCounter(QWidget* view);

    int paints() const { return m_paints; }
    void reset() { m_paints = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_paints = 0;
};
