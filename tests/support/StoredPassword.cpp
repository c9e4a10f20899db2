/*
 * Every call names the same attributes, service Zorvane and account password, so read, store and
 * clear all address the one item.
 */
#include "support/StoredPassword.h"

#include "support/SecretTool.h"

using namespace Qt::StringLiterals;

namespace {
const QStringList item{u"service"_s, u"Zorvane"_s, u"account"_s, u"password"_s};
} // namespace

QString StoredPassword::read()
{
    return QString::fromUtf8(secretTool(QStringList{u"lookup"_s} + item));
}

void StoredPassword::store(const QByteArray& value)
{
    secretTool(QStringList{u"store"_s, u"--label=Zorvane"_s} + item, value);
}

void StoredPassword::clear()
{
    secretTool(QStringList{u"clear"_s} + item);
}
