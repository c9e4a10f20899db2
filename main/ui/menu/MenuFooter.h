#pragma once

#include "model/FritzModel.h"
#include "ui/desktop/OpenWindow.h"
#include "ui/look/Look.h"

#include <QWidget>

class Text;

// The menu's last rows: the call monitor's state, and the buttons for the settings, the
// router's web interface and quitting.
class MenuFooter : public QWidget
{
    Q_OBJECT
public:
    MenuFooter(FritzModel& m, OpenWindow openWindow, QWidget* parent = nullptr);

    struct Status
    {
        QString text;
        Look::Tone tone;
        bool operator==(const Status&) const = default;
    };
    // `reachable`: whether the router answered its last poll (absent before the first).
    static Status status(const CallMonitor::State& state, std::optional<bool> reachable);

private:
    void refresh();

    FritzModel& m_model;
    Text* m_status;
};
