#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class FakeInternet;
class FakeLogin;
class FakeRouter;
class FakeTelephony;

// A whole router with sample contents, as the standalone fake router serves it: the device
// description and internet gateway, the login, the telephone system and the home network.
class FakeScenario
{
public:
    // Call after `router.start()`.
    explicit FakeScenario(FakeRouter& router);
    ~FakeScenario();

    // The user and password that both the Digest authentication and the login accept.
    void setCredentials(const QString& user, const QString& password);
    // The rounds of the two key-derivation stages the login asks for.
    void setLoginIterations(quint32 first, quint32 second);

private:
    FakeRouter& m_router;
    std::unique_ptr<FakeInternet> m_internet;
    std::unique_ptr<FakeLogin> m_login;
    std::unique_ptr<FakeTelephony> m_telephony;
};
