#include "router/XMLLeaves.h"

#include "router/XMLEvents.h"

namespace {
// "s:Body" -> "Body"; a name without a colon stays whole. The reader admits at most one colon,
// and never a trailing one.
QStringView localName(QStringView name)
{
    return name.mid(name.lastIndexOf(u':') + 1);
}
} // namespace

XMLLeaves::Map XMLLeaves::parse(QByteArrayView xml)
{
    Map result;
    XMLEvents::walk(
        xml, [](QStringView) {},
        [&](QStringView name, QStringView value) {
            if (value.isEmpty())
                return;
            const QString key = localName(name).toString();
            if (!result.contains(key))
                result.insert(key, value.toString());
        });
    return result;
}
