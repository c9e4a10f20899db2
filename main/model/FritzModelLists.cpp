#include "model/FritzModel.h"
#include "model/ListSource.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

QCoro::Task<TR064Result<std::optional<QList<XMLRecords::Record>>>> FritzModel::fetchList(ListSource source)
{
    const auto router = client();
    const Epoch current = epoch();
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    const auto answer = co_await router->soap(source.service, source.action, source.arguments);
    if (!answer)
        co_return std::unexpected(answer.error());
    const auto named = answer->constFind(source.urlKey);
    if (!current || named == answer->cend())
        co_return std::nullopt;
    const QString url = (source.onTR064Port ? router->baseURL() : QString()) + *named + source.query;
    const auto document = co_await router->fetch(url);
    if (!document)
        co_return std::unexpected(document.error());
    // A list can hold thousands of records: read them off the GUI thread.
    const QFuture<QList<XMLRecords::Record>> reading = QtConcurrent::run(
        [](QByteArray xml, QString record, qsizetype limit) { return XMLRecords::parse(xml, record, limit); },
        *document, source.record, source.limit);
    QList<XMLRecords::Record> records = co_await reading;
    if (!current)
        co_return std::nullopt;
    co_return records;
}
