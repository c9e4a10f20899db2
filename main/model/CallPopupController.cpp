#include "model/CallPopupController.h"

CallPopupController::CallPopupController(QObject* parent) : QObject(parent) {}

void CallPopupController::show(FritzModel&)
{
    emit shown();
}

void CallPopupController::hide()
{
    emit hidden();
}
