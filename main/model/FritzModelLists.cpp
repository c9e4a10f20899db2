/*
 * Fetches a router list in two steps: a SOAP call names the list's URL, then that URL is
 * downloaded and parsed into records. An empty optional, not an error, means a restart happened
 * meanwhile or the answer held no URL key, so callers skip it quietly.
 */
#include "model/FritzModel.h"
#include "model/ListSource.h"
#include "router/TR064Client.h"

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
    // The client's base URL is put in front only when the source asks for it; the query goes last,
    // e.g. the call list's "&max=20".
    const QString url = (source.onTR064Port ? router->baseURL() : QString()) + *named + source.query;
    // A list can hold thousands of records: they are read where the download ran.
    auto records = co_await router->fetch(
        url, [record = source.record, limit = source.limit](const QByteArray& xml, std::stop_token stop) {
            return XMLRecords::parse(xml, record, limit, stop);
        });
    if (!records)
        co_return std::unexpected(records.error());
    if (!current)
        co_return std::nullopt;
    co_return std::move(*records);
}
