#pragma once

// The router's session-id login ("/login_sid.lua?version=2") and its home-automation interface
// ("/webservices/homeautoswitch.lua") on the fake router's web port.
//
// The login page hands out a challenge on GET and checks the POSTed response for real: version 2
// (two rounds of PBKDF2-HMAC-SHA256) or, in MD5 mode, the older scheme. A wrong user or response
// gets the session id of sixteen zeros. The home-automation interface answers 403 to a session id
// it never issued (or one issued before `endSessions()`). Requests are recorded by the router.

#include <QByteArray>
#include <QString>
#include <memory>

class FakeRouter;

class FakeLogin
{
public:
    enum class Mode { Pbkdf2, Md5 };

    // Installs the routes on the router; they stay while the router lives.
    explicit FakeLogin(FakeRouter& router);

    // What the login accepts ("admin" / "secret" unless set).
    void setCredentials(const QString& user, const QString& password);
    void setMode(Mode mode);
    void setIterations(quint32 first, quint32 second);
    // Sends this challenge text instead of fresh ones (known answers, malformed challenges);
    // an empty text sends a page without a challenge.
    void setChallenge(const QString& challenge);
    // The body of every home-automation answer.
    void setSwitchAnswer(const QByteArray& body);
    // Forgets every issued session id, as the router does when sessions time out.
    void endSessions();

    struct State;

private:
    std::shared_ptr<State> m_state;
};
