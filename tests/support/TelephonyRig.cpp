/*
 * Starts the fake router, its telephony and login, then a sample-mode model whose password the
 * router and login both accept, and waits out the model's first cycle.
 */
#include "support/TelephonyRig.h"

#include <QTest>

using namespace Qt::StringLiterals;

bool TelephonyRig::start()
{
    if (!router.start())
        return false;
    router.useForClients();
    telephony = std::make_unique<FakeTelephony>(router);
    FritzModel::sampleMode = true;
    model = std::make_unique<FritzModel>();
    model->setHost(u"127.0.0.1"_s);
    model->setUser(u"admin"_s);
    router.setCredentials(model->user(), model->password());
    login = std::make_unique<FakeLogin>(router);
    login->setCredentials(model->user(), model->password());
    return settle([this] { model->start(); });
}

bool TelephonyRig::restart()
{
    return settle([this] { model->restart(); });
}

bool TelephonyRig::settle(const std::function<void()>& begin)
{
    // The answering machines fail for the first cycle, so it leaves them unread.
    const int before = telephony->answered(u"GetList"_s);
    telephony->failAction(u"GetList"_s);
    begin();
    // The wait ends once GetList has been answered once more than before; failures are cleared
    // even if it times out, so later calls succeed.
    const bool settled = QTest::qWaitFor([&] { return telephony->answered(u"GetList"_s) > before; }, 10000);
    telephony->clearFailures();
    return settled;
}
