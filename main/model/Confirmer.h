#pragma once

#include <QString>

// The modal yes/no question that guards disruptive actions. The model asks; the user interface
// provides the dialog (ConfirmDialog). GUI thread only.
class Confirmer
{
public:
    virtual ~Confirmer() = default;

    // Asks `title` with the explanatory `text`, offering the action button `button` (first and
    // default) and "Abbrechen"; true only when the user chose the action button.
    virtual bool ask(const QString& title, const QString& text, const QString& button) = 0;
};
