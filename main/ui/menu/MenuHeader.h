#pragma once

#include <QWidget>

class FritzModel;
class Spinner;
class QTimer;
class SymbolView;
class Text;

// The menu's first row: the router's model and firmware (and an offered update), a busy
// indicator while an action runs, the do-not-disturb moon and the refresh button.
class MenuHeader : public QWidget
{
    Q_OBJECT
public:
    explicit MenuHeader(FritzModel& m, QWidget* parent = nullptr);

private:
    void refresh();

    FritzModel& m_model;
    Text* m_name;
    Text* m_firmware;
    Text* m_update;
    Spinner* m_busy;
    SymbolView* m_moon;
    QTimer* m_minute;
};
