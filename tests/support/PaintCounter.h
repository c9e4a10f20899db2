#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Counts the paint events of a view and of every widget inside it (list viewports included),
// to show that an update which changes nothing visible repaints nothing.
class PaintCounter : public QObject
{
    Q_OBJECT
public:
    explicit PaintCounter(QWidget* view);

    // Lets pending paints happen, then starts counting from zero.
    void settle();
    int count() const { return int(m_painted.size()); }
    // Object names (or class names) of the widgets painted since settle().
    const QStringList& painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_painted;
};
