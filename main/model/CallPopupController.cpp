/*
 * Forwards show and hide requests as signals, so the model never needs to know who draws the call
 * panel.
 */
#include "model/CallPopupController.h"

CallPopupController::CallPopupController(QObject* parent) : QObject(parent) {}

void CallPopupController::show(FritzModel& model)
{
    emit showRequested(&model);
}

void CallPopupController::hide()
{
    emit hideRequested();
}
