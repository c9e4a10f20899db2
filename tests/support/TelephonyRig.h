#pragma once

#include "fakerouter/FakeLogin.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeTelephony.h"
#include "model/FritzModel.h"

#include <functional>
#include <memory>

// A model whose client reaches a fake router with a telephone system. The model's own first
// poll cycle is over when `start()` returns, and it has not read the answering machines, so a
// test's first `loadTAM()` is the first one after the restart. Later cycles poll only the
// internet status for a minute.
// Logs in with the sample-mode password: the keychain is shared by tests running in parallel.
class TelephonyRig
{
public:
    // False when the router could not listen or the first cycle did not end in time.
    bool start();
    // Restarts the model the same way: its next loadTAM() is the first after a restart.
    bool restart();

    // In this order, so the model goes before the router it talks to.
    FakeRouter router;
    std::unique_ptr<FakeLogin> login;
    std::unique_ptr<FakeTelephony> telephony;
    std::unique_ptr<FritzModel> model;

private:
    bool settle(const std::function<void()>& begin);
};
