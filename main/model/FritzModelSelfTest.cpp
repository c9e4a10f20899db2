#include "model/FritzModel.h"

void FritzModel::useClient(std::shared_ptr<TR064Client> client)
{
    // Answers still due to an earlier client must not land.
    ++m_generation;
    m_client = std::move(client);
}
