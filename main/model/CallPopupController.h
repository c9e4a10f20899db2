#pragma once

#include "model/FritzModel.h"

#include <QObject>

// The model's handle on the floating call panel: the call events ask it to show the active
// call or to hide. The panel belongs to the user interface, which follows these requests;
// without one (tests, developer modes) they go nowhere.
class CallPopupController : public QObject
{
    Q_OBJECT
public:
    explicit CallPopupController(QObject* parent = nullptr);

    void show(FritzModel& model);
    void hide();

signals:
    void showRequested(FritzModel* model);
    void hideRequested();
};
