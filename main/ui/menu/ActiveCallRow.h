#pragma once

#include "model/Records.h"

#include <QWidget>
#include <optional>

class Avatar;
class FritzModel;
class SymbolButton;
class Text;

// The menu's strip for the active call: the caller's picture and name, the call's state and
// origin, and a hang-up button for a running outgoing call. It shows itself only while the
// model has an active call.
class ActiveCallRow : public QWidget
{
    Q_OBJECT
public:
    explicit ActiveCallRow(FritzModel& m, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    FritzModel& m_model;
    std::optional<LiveCall> m_call;
    bool m_filled = false;
    Avatar* m_avatar;
    Text* m_name;
    Text* m_status;
    SymbolButton* m_hangup;
};
