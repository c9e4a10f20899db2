#pragma once

#include <QWidget>

// The settings window's About block: the program's icon, name and version, the copyright
// line, a mail link to the author and the trademark notice.
class AboutRow : public QWidget
{
    Q_OBJECT
public:
    explicit AboutRow(QWidget* parent = nullptr);
};
