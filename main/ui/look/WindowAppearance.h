#pragma once

#include <QObject>

class QWidget;

// Keeps a window in the stored appearance, now and whenever it changes: the light or the dark
// palette for 1 or 2, the desktop's own palette for any other number.
class WindowAppearance : public QObject
{
    Q_OBJECT
public:
    explicit WindowAppearance(QWidget* window);
};
