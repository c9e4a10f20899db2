/*
 * Picks the caller text: the name, else the number, else "Unbekannt".
 */
#include "ui/tabs/Caller.h"

namespace Caller {

QString text(const QString& name, const QString& number)
{
    if (!name.isEmpty())
        return name;
    if (!number.isEmpty())
        return number;
    return QStringLiteral("Unbekannt");
}

} // namespace Caller
