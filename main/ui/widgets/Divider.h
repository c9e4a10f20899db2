#pragma once

#include <QWidget>

// A thin horizontal line that separates groups of rows.
class Divider : public QWidget
{
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
