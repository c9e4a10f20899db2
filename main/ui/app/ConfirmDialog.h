#pragma once

#include "model/Confirmer.h"

// The model's question as a modal warning box: the action button first and default, then
// "Abbrechen". Every text is shown as plain text, since callers put router data in it.
class ConfirmDialog : public Confirmer
{
public:
    bool ask(const QString& title, const QString& text, const QString& button) override;
};
