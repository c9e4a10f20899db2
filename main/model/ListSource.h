#pragma once

#include "router/TR064Client.h"
#include "router/TR064Services.h"

#include <QString>

// Where one of the router's XML lists lies: an action whose answer names the document, and the
// element that makes one record of it (FritzModel::fetchList).
struct ListSource
{
    TR064Service service;
    QString action;
    TR064Client::Arguments arguments;
    QString urlKey; // the answer value that names the document
    QString record;
    bool onTR064Port = false; // the value is a path on the TR-064 port, not a whole URL
    QString query{};          // appended to the named URL as it stands
    qsizetype limit = -1;     // records kept at most; -1 keeps all
};
