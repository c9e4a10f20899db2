#include "devmodes/DemoShots.h"
#include "support/ScriptedSecrets.h"
#include "ui/look/Look.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestDemoShots : public QObject
{
    Q_OBJECT

    // A view of a fixed size that paints its window colour, as the menu's backdrop does.
    static std::unique_ptr<QWidget> sampleView()
    {
        auto view = std::make_unique<QWidget>();
        view->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(view.get());
        layout->addWidget(new QLabel(u"Zorvane"_s));
        view->setFixedSize(185, 100);
        return view;
    }

    // The files of one run in the order they are written, with their corner radius in pixels.
    static QList<std::pair<QString, int>> files()
    {
        QList<std::pair<QString, int>> list;
        for (const char* word : {"uebersicht", "telefon", "netz", "smarthome", "system"})
            for (const char* variant : {"", "-dunkel"})
                list.append({u"menu-%1%2.png"_s.arg(QLatin1String(word), QLatin1String(variant)), 24});
        list.append({u"popup.png"_s, 32});
        list.append({u"popup-dunkel.png"_s, 32});
        list.append({u"popup-verpasst.png"_s, 32});
        list.append({u"einstellungen.png"_s, 0});
        return list;
    }

    // Runs the built program as a user would, without a display; returns its standard output
    // when it succeeds. The mode prints only its own messages: nothing on standard error.
    static QByteArray runProgram(const QTemporaryDir& home, const QString& folder, const QString& bus = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        if (!bus.isEmpty())
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus);
        for (const QString& variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            env.remove(variable);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("ZORVANE_BUILD_DIR") + u"/main/zorvane"_s,
                      {u"--screenshots"_s, folder});
        // Events run meanwhile: a service of this process hears the program as it runs.
        if (!QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, 120'000)) {
            program.kill();
            program.waitForFinished();
        }
        const QByteArray errors = program.readAllStandardError();
        if (!errors.isEmpty())
            qWarning().noquote() << errors;
        const bool quiet =
            program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0 && errors.isEmpty();
        return quiet ? program.readAllStandardOutput() : QByteArray();
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }

    // The program writes the 14 pictures at twice the point size with their corners clear, says
    // "ok", and leaves the three preferences as they were: a stored value back, an absent key
    // absent. A second run into the same folder replaces every file.
    void wholeRun()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString settingsFile = home.filePath(u"config/Zorvane/Zorvane.conf"_s);
        {
            QSettings settings(settingsFile, QSettings::IniFormat);
            settings.setValue(u"bgOpacity"_s, 0.4);
            settings.setValue(u"appearance"_s, 2);
        }
        // A trailing slash gives double slashes in the paths, which the file system accepts.
        const QString folder = home.filePath(u"bilder/neu/"_s);
        QCOMPARE(runProgram(home, folder), QByteArray("ok\n"));

        QDateTime previous;
        for (const auto& [name, corner] : files()) {
            const QFileInfo file(folder + name);
            QVERIFY2(file.exists(), qPrintable(name));
            QVERIFY2(!previous.isValid() || file.lastModified() >= previous, qPrintable(name));
            previous = file.lastModified();
            const QImage image(file.filePath());
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.width() % 2, 0);
            QCOMPARE(image.height() % 2, 0);
            if (name.startsWith(u"menu-"_s))
                QCOMPARE(image.width(), 740);
            const int cornerAlpha = corner > 0 ? 0 : 255;
            QCOMPARE(image.pixelColor(0, 0).alpha(), cornerAlpha);
            QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), cornerAlpha);
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 14);
        {
            QSettings settings(settingsFile, QSettings::IniFormat);
            QCOMPARE(settings.value(u"bgOpacity"_s).toDouble(), 0.4);
            QCOMPARE(settings.value(u"appearance"_s).toInt(), 2);
            QVERIFY(!settings.contains(u"menuTab"_s));
            settings.setValue(u"menuTab"_s, u"phone"_s);
        }

        const QDateTime firstRun = previous;
        QCOMPARE(runProgram(home, folder), QByteArray("ok\n"));
        for (const auto& [name, corner] : files())
            QVERIFY2(QFileInfo(folder + name).lastModified() > firstRun, qPrintable(name));
        QSettings settings(settingsFile, QSettings::IniFormat);
        QCOMPARE(settings.value(u"menuTab"_s).toString(), u"phone"_s);
    }

    // The sample data has a placeholder password: the password store hears nothing of the run, and
    // so is not started either where the bus would start it on demand.
    void sendsThePasswordStoreNothing()
    {
        ScriptedSecrets secrets;
        secrets.addCollection(u"login"_s, u"default"_s);
        secrets.storeItem(u"login"_s, u"password"_s, "geheim");
        QVERIFY(secrets.serve());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QCOMPARE(runProgram(home, home.filePath(u"bilder"_s), secrets.busAddress()), QByteArray("ok\n"));
        QCOMPARE(secrets.calls(), QStringList());
        QVERIFY(QFileInfo::exists(home.filePath(u"bilder/einstellungen.png"_s)));
    }

    void render_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("corner");
        QTest::newRow("light, menu corners") << false << 24.0;
        QTest::newRow("dark, pop-up corners") << true << 32.0;
        QTest::newRow("square") << false << 0.0;
    }
    // Twice the size, the corners cut off by the radius in pixels, the inside opaque in the
    // palette asked for; the application's palette is put back.
    void render()
    {
        QFETCH(bool, dark);
        QFETCH(double, corner);
        const QPalette before = QApplication::palette();
        auto view = sampleView();
        const QImage image = DemoShots::render(*view, dark, corner);
        QCOMPARE(image.size(), QSize(370, 200));
        QCOMPARE(QApplication::palette(), before);
        QVERIFY(!view->isVisible());

        const QColor middle = image.pixelColor(185, 100);
        QCOMPARE(middle.alpha(), 255);
        QCOMPARE(middle.lightnessF() < 0.5, dark);
        // Just inside the straight edges, and the corner points.
        QCOMPARE(image.pixelColor(int(corner) + 1, 0).alpha(), 255);
        QCOMPARE(image.pixelColor(0, int(corner) + 1).alpha(), 255);
        const QList<QPoint> corners{{0, 0}, {369, 0}, {0, 199}, {369, 199}};
        for (const QPoint& p : corners)
            QCOMPARE(image.pixelColor(p).alpha(), corner > 0 ? 0 : 255);
        if (corner > 0) {
            // On the diagonal, a point just outside the arc is clear and one inside is opaque.
            const int outside = int(corner * (1 - 1 / std::sqrt(2.0))) - 2;
            const int inside = int(corner * (1 - 1 / std::sqrt(2.0))) + 2;
            QCOMPARE(image.pixelColor(outside, outside).alpha(), 0);
            QCOMPARE(image.pixelColor(369 - inside, 199 - inside).alpha(), 255);
        }
    }
};

QTEST_MAIN(TestDemoShots)
#include "TestDemoShots.moc"
