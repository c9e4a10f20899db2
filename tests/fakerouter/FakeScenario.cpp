/*
 * Builds one complete fake router out of its parts, each registering its routes on the same
 * router, and keeps them alive together; credentials go to both the Digest check and the login.
 */
#include "fakerouter/FakeScenario.h"

#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeLogin.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeTelephony.h"

FakeScenario::FakeScenario(FakeRouter& router)
    : m_router(router), m_internet(std::make_unique<FakeInternet>(router)),
      m_login(std::make_unique<FakeLogin>(router)), m_telephony(std::make_unique<FakeTelephony>(router))
{
    m_telephony->useSampleData();
}

FakeScenario::~FakeScenario() = default;

void FakeScenario::setCredentials(const QString& user, const QString& password)
{
    // Both must change together, or the Digest check and the login would accept different users.
    m_router.setCredentials(user, password);
    m_login->setCredentials(user, password);
}

void FakeScenario::setLoginIterations(quint32 first, quint32 second)
{
    m_login->setIterations(first, second);
}
