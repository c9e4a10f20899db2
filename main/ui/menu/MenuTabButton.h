#pragma once

#include "ui/menu/MenuTab.h"

#include <QAbstractButton>

// One button of the menu's tab bar. The whole rectangle takes the click. Screen readers meet it
// as a page tab, selected or not; the arrow keys ask for the neighbouring tab.
class MenuTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit MenuTabButton(MenuTab tab, QWidget* parent = nullptr);

    MenuTab tab() const { return m_tab; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setDot(bool shown);
    bool hasDot() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Left or Up (-1), Right or Down (+1) was pressed on the button.
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont titleFont() const;

    MenuTab m_tab;
    bool m_selected = false;
    bool m_dot = false;
};
