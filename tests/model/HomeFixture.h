#pragma once

#include "fakerouter/FakeHome.h"
#include "fakerouter/FakeRouter.h"
#include "model/FritzModel.h"
#include "model/QueuedConfirmer.h"

#include <QCoro/QCoroTask>
#include <QTest>

// A model connected to a fake router with the home services. One per test function.
// The device description never answers, so the poll loop waits in its first step and the
// loaders a test runs are the only ones. The password is sample mode's placeholder, so the
// shared keychain stays untouched.
struct HomeFixture
{
    FakeRouter router;
    FakeHome home{router};
    FritzModel model;
    // Refuses every question the test has not queued an answer for.
    std::shared_ptr<QueuedConfirmer> confirmer = std::make_shared<QueuedConfirmer>();

    HomeFixture()
    {
        model.setConfirmer(confirmer);
        router.setFault(QStringLiteral("/tr64desc.xml"), FakeRouter::Fault::Silence);
        if (!router.start())
            qFatal("fake router cannot listen");
        router.useForClients();
        FritzModel::sampleMode = true;
        router.setCredentials(QStringLiteral("admin"), model.password());
        model.setHost(QStringLiteral("127.0.0.1"));
        model.setUser(QStringLiteral("admin"));
        model.restart();
    }

    // Runs a loader to its end.
    static void await(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

    // Data rows of an action that the router either accepts or refuses, with the message shown.
    static void acceptedOrRefused(const QString& accepted, const QString& refused)
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << false << accepted;
        QTest::newRow("refused") << true << refused;
    }

    // Checks that exactly this one question was asked.
    void verifyAsked(const QString& title, const QString& text, const QString& button) const
    {
        const auto& questions = confirmer->questions();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].title, title);
        QCOMPARE(questions[0].text, text);
        QCOMPARE(questions[0].button, button);
    }

    // Waits until the labelled action that has just been started has ended.
    bool actionEnds(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return !model.busy(); }, timeoutMs);
    }
};
