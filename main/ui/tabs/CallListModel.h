#pragma once

#include "model/Records.h"
#include "ui/tabs/CallRow.h"
#include "ui/widgets/KeyedListModel.h"

// The router's recent calls as list rows, keyed by the entries' ids.
class CallListModel : public KeyedListModel<CallEntry>
{
    Q_OBJECT
public:
    using KeyedListModel::KeyedListModel;

    void setCalls(const QList<CallEntry>& calls) { replace(calls); }

protected:
    QString key(const CallEntry& call) const override { return call.id.toString(QUuid::WithoutBraces); }
    QString text(const CallEntry& call) const override { return CallRow::sentence(call); }
};
