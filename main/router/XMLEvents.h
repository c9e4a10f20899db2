#pragma once

#include "router/XMLRepair.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>
#include <type_traits>

// The event walk both XML readers share: element names as written (prefix included, no
// namespace processing), character data gathered between two element events and trimmed at
// the element's end. Attributes, comments, processing instructions and CDATA are not
// collected. Bytes and characters that XML does not admit are repaired first (XMLRepair), so one
// bad name costs no more than itself. Stops quietly at the first parse error, and when `onEnd`
// returns false.
namespace XMLEvents {
template <class OnStart, class OnEnd> void walk(QByteArrayView xml, OnStart onStart, OnEnd onEnd)
{
    QXmlStreamReader reader(XMLRepair::repaired(xml));
    reader.setNamespaceProcessing(false);
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            onStart(reader.qualifiedName());
            text.resize(0);
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isCDATA())
                text.append(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if constexpr (std::is_same_v<std::invoke_result_t<OnEnd, QStringView, QStringView>, bool>) {
                if (!onEnd(reader.qualifiedName(), QStringView(text).trimmed()))
                    return;
            } else {
                onEnd(reader.qualifiedName(), QStringView(text).trimmed());
            }
            text.resize(0);
            break;
        default:
            break;
        }
    }
}
} // namespace XMLEvents
