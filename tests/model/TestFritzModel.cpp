/*
 * Checks the shared model's stored options, state and derived values. For each option it covers
 * the default, the immediate write by key and the single change signal. Values read from a broken
 * or hand-edited store are cleaned without being rewritten, writes reach the file in the
 * background and a refused write is retried. The password is kept outside the settings file. Tests
 * read the same store through a QSettings with the same names, and each test starts from a cleared
 * sandbox.
 */
#include "model/CallPopupController.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "support/StoredPassword.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Pairs one model option's getter and setter as type-erased functions, so one data table can hold
// options of different types.
struct Setting
{
    std::function<QVariant(const FritzModel&)> get;
    std::function<void(FritzModel&, const QVariant&)> set;
};

// The setter's parameter type mirrors the model's setters, taking QString by const reference and
// other types by value, so both &M::setHost and &M::setDndFrom match. Values cross as QVariant and
// convert back with value<T>().
template <class T>
Setting accessor(T (FritzModel::*get)() const,
                 void (FritzModel::*set)(std::conditional_t<std::is_same_v<T, QString>, const T&, T>))
{
    return {[get](const FritzModel& m) { return QVariant::fromValue((m.*get)()); },
            [set](FritzModel& m, const QVariant& v) { (m.*set)(v.value<T>()); }};
}

QSettings settings()
{
    return QSettings(u"Zorvane"_s, u"Zorvane"_s);
}

// The settings file as on disk; a QSettings of the same file would see the store's unwritten values.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty, so a check that the file contains a key then
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LiveCall call(const QString& id, LiveCall::Phase phase)
{
    LiveCall c;
    c.id = id;
    c.phase = phase;
    return c;
}
} // namespace

// Lets Setting travel in QTest data columns, which hold their values as QVariant.
Q_DECLARE_METATYPE(Setting)

class TestFritzModel : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    // Runs before each test function, so tests such as freshModelState see no keys.
    void init() { SettingsSandbox::clear(); }

    void settingDefaultsAndWrites_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QVariant>("other");
        // The key both names the row and is the name the value is stored under.
        const auto row = [](const QString& key, Setting s, QVariant fallback, QVariant other) {
            QTest::newRow(key.toUtf8()) << key << s << fallback << other;
        };
        using M = FritzModel;
        row(u"host"_s, accessor(&M::host, &M::setHost), u"fritz.box"_s, u"192.168.178.1"_s);
        row(u"user"_s, accessor(&M::user, &M::setUser), QString(), u"admin"_s);
        row(u"popupIncoming"_s, accessor(&M::popupIncoming, &M::setPopupIncoming), true, false);
        row(u"popupOutgoing"_s, accessor(&M::popupOutgoing, &M::setPopupOutgoing), false, true);
        row(u"notifyInternet"_s, accessor(&M::notifyInternet, &M::setNotifyInternet), true, false);
        row(u"showRateInMenuBar"_s, accessor(&M::showRateInMenuBar, &M::setShowRateInMenuBar), false, true);
        row(u"useMacContacts"_s, accessor(&M::useMacContacts, &M::setUseMacContacts), true, false);
        row(u"dialPhone"_s, accessor(&M::dialPhone, &M::setDialPhone), QString(), u"Küche"_s);
        row(u"dndManual"_s, accessor(&M::dndManual, &M::setDndManual), false, true);
        row(u"dndScheduled"_s, accessor(&M::dndScheduled, &M::setDndScheduled), false, true);
        // dndFrom and dndTo count minutes after midnight: 1320 is 22:00 and 420 is 07:00.
        row(u"dndFrom"_s, accessor(&M::dndFrom, &M::setDndFrom), 1320, 60);
        row(u"dndTo"_s, accessor(&M::dndTo, &M::setDndTo), 420, 0);
        row(u"notifyNewDevices"_s, accessor(&M::notifyNewDevices, &M::setNotifyNewDevices), true, false);
        row(u"notifyTAM"_s, accessor(&M::notifyTAM, &M::setNotifyTAM), true, false);
        row(u"notifyUpdate"_s, accessor(&M::notifyUpdate, &M::setNotifyUpdate), true, false);
        row(u"monthlyLimitGB"_s, accessor(&M::monthlyLimitGB, &M::setMonthlyLimitGB), 0, 250);
    }
    void settingDefaultsAndWrites()
    {
        QFETCH(QString, key);
        QFETCH(Setting, setting);
        QFETCH(QVariant, fallback);
        QFETCH(QVariant, other);
        // A fresh model on an empty store must answer with the fallback without writing it.
        FritzModel model;
        QSignalSpy announced(&Settings::shared(), &Settings::changed);

        QCOMPARE(setting.get(model), fallback);
        QVERIFY2(settings().allKeys().isEmpty(), "reading a setting wrote to the store");

        setting.set(model, other);
        QCOMPARE(settings().value(key).toString(), other.toString()); // stored at once, by name
        QCOMPARE(setting.get(model), other);
        // A second model reads the same shared store, so it sees the new value too.
        QCOMPARE(setting.get(FritzModel()), other);
        QCOMPARE(announced.count(), 1);
        // The changed signal carries the key as its first argument.
        QCOMPARE(announced.first().first().toString(), key);
        setting.set(model, other);
        QCOMPARE(announced.count(), 1); // the same value again is no change
    }

    void settingsReachTheFileWithoutTheGuiThread()
    {
        const QString path = settings().fileName();
        const auto fileHas = [&path](const QByteArray& line) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
        };
        FritzModel model;
        // Three quick writes, of which only the last, 180, must end up in the file.
        for (const int minutes : {60, 120, 180})
            model.setDndFrom(minutes);
        // No event loop runs meanwhile, as while the GUI thread is busy: the writer has its own.
        QDeadlineTimer deadline(10000);
        // Polls the file directly for up to 10 s, and the write must land without this thread
        // processing any events.
        while (!fileHas("dndFrom=180\n") && !deadline.hasExpired())
            QThread::msleep(10);
        QVERIFY(fileHas("dndFrom=180\n"));
        QCOMPARE(model.dndFrom(), 180);
    }

    // A hand-edited file may hold anything: what lies out of range reads as the default.
    void storedNumbersOutOfRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("read");
        // Valid minutes run from 0 to 1439 and valid limits from 0 to 5000. Anything else, text
        // included, reads as the option's default.
        QTest::newRow("start before midnight") << u"dndFrom"_s << QVariant(-77) << 1320;
        QTest::newRow("end days later") << u"dndTo"_s << QVariant(999999) << 420;
        QTest::newRow("start at 24:00") << u"dndFrom"_s << QVariant(1440) << 1320;
        QTest::newRow("start no number") << u"dndFrom"_s << QVariant(u"abends"_s) << 1320;
        QTest::newRow("last minute") << u"dndFrom"_s << QVariant(1439) << 1439;
        QTest::newRow("midnight") << u"dndTo"_s << QVariant(0) << 0;
        QTest::newRow("limit below zero") << u"monthlyLimitGB"_s << QVariant(-50) << 0;
        QTest::newRow("limit beyond the stepper") << u"monthlyLimitGB"_s << QVariant(999999) << 0;
        QTest::newRow("highest limit") << u"monthlyLimitGB"_s << QVariant(5000) << 5000;
    }
    void storedNumbersOutOfRange()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, read);
        Settings::shared().setValue(key, stored);
        const FritzModel model;
        // Maps the row's key to its getter, so each row reads one typed option.
        const QHash<QString, std::function<int()>> getters{
            {u"dndFrom"_s, [&] { return model.dndFrom(); }},
            {u"dndTo"_s, [&] { return model.dndTo(); }},
            {u"monthlyLimitGB"_s, [&] { return model.monthlyLimitGB(); }}};
        QCOMPARE(getters[key](), read);
    }

    // Removing the last key leaves no file behind whose values a later start would read.
    void lastKeyRemovedLeavesNoValues()
    {
        const QString path = settings().fileName();
        FritzModel model;
        model.setDndFrom(60);
        // flush puts pending writes on disk before the file is read.
        Settings::shared().flush();
        QVERIFY(fileText(path).contains("dndFrom=60"));
        Settings::shared().remove(u"dndFrom"_s);
        Settings::shared().flush();
        QVERIFY(!fileText(path).contains("dndFrom"));
        // With the key gone, a fresh model falls back to the default 1320.
        QCOMPARE(FritzModel().dndFrom(), 1320);
    }

    // A write the disk refuses is reported and never taken as done: the next change writes all.
    void refusedWriteIsWrittenWithTheNextChange()
    {
        const QString path = settings().fileName();
        // A directory at the path of the new file blocks the write, so the settings cannot reach
        // disk.
        QVERIFY(QDir().mkpath(path + u".new"_s)); // where the new file would go
        // Removes the directory even if a check below fails and ends the test early.
        auto cleanup = qScopeGuard([&path] { QDir(path + u".new"_s).removeRecursively(); });
        FritzModel model;
        // The refused write must log this warning, and a missing message fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Settings: .* cannot be written"_s));
        model.setDndFrom(60);
        Settings::shared().flush();
        QVERIFY(!fileText(path).contains("dndFrom"));

        // The guard is dismissed and the directory removed by hand, so the next write can succeed.
        cleanup.dismiss();
        QDir(path + u".new"_s).removeRecursively();
        model.setDndTo(0);
        Settings::shared().flush();
        // Both the refused dndFrom and the new dndTo are in the file: the retry writes all values,
        // not only the latest change.
        QVERIFY(fileText(path).contains("dndFrom=60\n"));
        QVERIFY(fileText(path).contains("dndTo=0\n"));
    }

    // A new model starts unreachable, offline and empty, and creating it stores nothing.
    void freshModelState()
    {
        FritzModel model;
        QCOMPARE(model.modelName(), u"FRITZ!Box"_s);
        QCOMPARE(model.firmware(), QString());
        QVERIFY(!model.reachable());
        QVERIFY(!model.online());
        QCOMPARE(model.monitorState(), CallMonitor::State::stopped());
        QCOMPARE(model.uptime(), 0);
        QCOMPARE(model.downRate(), 0.0);
        QVERIFY(model.rateHistory().isEmpty());
        QVERIFY(model.outages().isEmpty());
        QVERIFY(model.watched().isEmpty());
        QVERIFY(model.hosts().isEmpty());
        QVERIFY(model.liveCalls().isEmpty());
        QVERIFY(!model.authError());
        QVERIFY(!model.busy());
        QVERIFY(!model.lastMessage());
        QVERIFY(!model.activeCall());
        QCOMPARE(model.wlanCount(), 0);
        QVERIFY(settings().allKeys().isEmpty());
    }

    void publishedChangeIsAnnouncedOnce()
    {
        FritzModel model;
        QSignalSpy changed(&model, &FritzModel::internetChanged);
        QSignalSpy unrelated(&model, &FritzModel::hostsChanged);
        // Setting the same address twice announces internetChanged once and leaves the other
        // signals quiet.
        model.setExternalIP(u"203.0.113.7"_s);
        model.setExternalIP(u"203.0.113.7"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(unrelated.count(), 0);
        QCOMPARE(model.externalIP(), u"203.0.113.7"_s);
    }

    void watchList_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("absent") << QVariant() << QStringList();
        QTest::newRow("two") << QVariant(QStringList{u"AA:BB"_s, u"CC:DD"_s})
                             << QStringList{u"AA:BB"_s, u"CC:DD"_s};
        QTest::newRow("duplicate collapses") << QVariant(QStringList{u"AA:BB"_s, u"AA:BB"_s, u"CC:DD"_s})
                                             << QStringList{u"AA:BB"_s, u"CC:DD"_s};
        QTest::newRow("one") << QVariant(QStringList{u"AA:BB"_s}) << QStringList{u"AA:BB"_s};
        QTest::newRow("empty list") << QVariant(QStringList()) << QStringList();
        // Stored data that is not a list of texts reads as an empty set.
        QTest::newRow("not texts") << QVariant(QByteArray("\x01\x02")) << QStringList();
    }
    void watchList()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        if (stored.isValid())
            settings().setValue(u"watchedMACs"_s, stored);
        // Kept to show that reading the list, even one with duplicates, leaves the stored value as
        // it was.
        const QVariant before = settings().value(u"watchedMACs"_s);

        FritzModel model;
        QCOMPARE(model.watched(), QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(settings().value(u"watchedMACs"_s), before);
    }

    void outageList_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("firstOpen");
        QTest::newRow("absent") << QVariant() << 0 << false;
        // Starts are seconds after 2001-01-01 UTC. The first element has no end, so that outage is
        // still open.
        QTest::newRow("newest open first")
            << QVariant(QByteArray(R"([{"start":788000000},{"start":787000000,"end":787000600}])")) << 2
            << true;
        QTest::newRow("plain JSON text")
            << QVariant(QString(R"([{"start":788000000},{"start":787000000,"end":787000600}])")) << 2 << true;
        // Broken JSON and a non-array read as no outages, and an element without a start is
        // skipped.
        QTest::newRow("malformed JSON") << QVariant(QByteArray(R"([{"start":788000000)")) << 0 << false;
        QTest::newRow("element without start skipped")
            << QVariant(QByteArray(R"([{"start":788000000},{"end":787000600}])")) << 1 << true;
        QTest::newRow("not a list") << QVariant(QByteArray(R"({"start":788000000})")) << 0 << false;
    }
    void outageList()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, count);
        QFETCH(bool, firstOpen);
        if (stored.isValid())
            settings().setValue(u"outages"_s, stored);

        FritzModel model;
        QCOMPARE(model.outages().size(), count);
        if (count > 0) {
            QCOMPARE(!model.outages().first().end, firstOpen);
            // 788000000 s after the reference date must come back as the first start.
            QCOMPARE(model.outages().first().start,
                     QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addSecs(788000000));
        }
        // What could not be read is left as it was.
        QCOMPARE(settings().value(u"outages"_s), stored);
    }

    // The model answers at once with what it was told last; the store follows in the background.
    void passwordLivesInTheKeychain()
    {
        FritzModel model;
        QString answerWhenAnnounced;
        // Records the password seen while accessChanged is emitted, showing the new value is in
        // place before the announcement.
        connect(&model, &FritzModel::accessChanged, this, [&] { answerWhenAnnounced = model.password(); });

        model.setPassword(u"geheim & sicher"_s);
        QCOMPARE(answerWhenAnnounced, u"geheim & sicher"_s);
        QVERIFY(model.hasPassword());
        // The stored copy appears later, so QTRY_COMPARE polls until the background write is done.
        QTRY_COMPARE(StoredPassword::read(), u"geheim & sicher"_s);
        // The password never goes to the settings file.
        QVERIFY(!settings().allKeys().contains(u"password"_s));

        // sampleMode is static and reset before comparing, so a failing check cannot leave it on
        // for later tests.
        FritzModel::sampleMode = true;
        const QString placeholder = model.password();
        FritzModel::sampleMode = false;
        QCOMPARE(placeholder, u"demo"_s);

        model.setPassword(QString());
        QCOMPARE(model.password(), QString());
        // An empty password removes the stored copy as well.
        QTRY_COMPARE(StoredPassword::read(), QString());
        QCOMPARE(model.password(), QString()); // the read-back agrees
    }

    // What another program stores or removes reaches the model without being asked for.
    void changesByOthersAreHeard()
    {
        StoredPassword::clear();
        FritzModel model;
        // Waits for the first read without asking to unlock, so the model starts with no password.
        QCoro::waitFor(model.readPassword(Keychain::Unlock::never));
        QVERIFY(!model.hasPassword());
        QSignalSpy announced(&model, &FritzModel::accessChanged);

        StoredPassword::store("von außen");
        QTRY_COMPARE(model.password(), u"von außen"_s);
        StoredPassword::clear();
        QTRY_VERIFY(!model.hasPassword());
        // One announcement for the outside store and one for its removal.
        QCOMPARE(announced.size(), 2);
    }

    void derivedValues()
    {
        FritzModel model;
        // Any ringing call makes isRinging true. The active call is looked up by ID in this map,
        // and an unknown ID gives none.
        model.setLiveCalls({{u"1"_s, call(u"1"_s, LiveCall::Phase::connected())},
                            {u"2"_s, call(u"2"_s, LiveCall::Phase::ringing())}});
        QVERIFY(model.isRinging());
        model.setActiveCallID(u"1"_s);
        QCOMPARE(model.activeCall()->id, u"1"_s);
        model.setActiveCallID(u"9"_s);
        QVERIFY(!model.activeCall());

        // Replacing the calls with only an ended one clears isRinging.
        model.setLiveCalls({{u"3"_s, call(u"3"_s, LiveCall::Phase::ended(true))}});
        QVERIFY(!model.isRinging());

        NetHost on;
        on.active = true;
        // Only active hosts are counted, two of these three, and likewise only messages marked
        // new.
        model.setHosts({on, NetHost(), on});
        QCOMPARE(model.activeDevices(), 2);

        TAMMessage fresh;
        fresh.isNew = true;
        model.setTamMessages({fresh, TAMMessage()});
        QCOMPARE(model.newTAMCount(), 1);
    }

    void popupControllerAnnouncesRequests()
    {
        FritzModel model;
        QSignalSpy shown(&model.popup(), &CallPopupController::showRequested);
        QSignalSpy hidden(&model.popup(), &CallPopupController::hideRequested);
        // Each request emits exactly one signal.
        model.popup().show(model);
        model.popup().hide();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(hidden.count(), 1);
    }

    // Two worker threads call shared() at once. Both must get the same instance, and it must live
    // on the application's thread, as must its popup controller.
    void sharedIsOneInstanceOnTheGuiThread()
    {
        // First touched from two worker threads at once.
        FritzModel* seen[2] = {};
        QThread* workers[2];
        for (int i = 0; i < 2; ++i) {
            workers[i] = QThread::create([&seen, i] { seen[i] = &FritzModel::shared(); });
            workers[i]->start();
        }
        for (QThread* worker : workers) {
            // Waits up to 10 s for each worker before deleting it, since a QThread must not be
            // deleted while it runs.
            QVERIFY(worker->wait(10000));
            delete worker;
        }
        QCOMPARE(seen[0], &FritzModel::shared());
        QCOMPARE(seen[1], &FritzModel::shared());
        QCOMPARE(FritzModel::shared().thread(), qApp->thread());
        QCOMPARE(FritzModel::shared().popup().thread(), qApp->thread());
    }
};

QTEST_MAIN(TestFritzModel)
#include "TestFritzModel.moc"
