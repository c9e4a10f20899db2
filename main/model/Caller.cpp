/*
 * Chooses the caller's label in a fixed order. A non-empty name comes first, else a non-empty
 * number, both made one line by RouterText::oneLine; else "Unbekannt".
 */
#include "model/Caller.h"

#include "model/RouterText.h"

namespace Caller {

QString text(const QString& name, const QString& number)
{
    if (!name.isEmpty())
        return RouterText::oneLine(name);
    if (!number.isEmpty())
        return RouterText::oneLine(number);
    return QStringLiteral("Unbekannt");
}

} // namespace Caller
