#include "Version.h"
#include "devmodes/DemoShots.h"
#include "devmodes/LaunchMode.h"
#include "devmodes/SelfTest.h"
#include "model/FritzModel.h"
#include "ui/app/AppInstance.h"
#include "ui/app/ConfirmDialog.h"
#include "ui/app/Translations.h"
#include "ui/app/ZorvaneApp.h"
#include "ui/look/Look.h"

#include <QApplication>
#include <QTimer>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <thread>

int main(int argc, char* argv[])
{
    // Decided on the untouched list: QApplication removes the arguments it understands.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LaunchMode mode = LaunchMode::decide(arguments);
    // The self-test shows no window: it must run where no display server is, over ssh for one.
    if (mode.kind == LaunchMode::Kind::SelfTest)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screenshot mode draws off screen: it needs a display server only to find the desktop's
    // look, and runs without one too.
    if (mode.kind == LaunchMode::Kind::Screenshots && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Reading the font configuration takes about as long as connecting to the display does, and
    // the tray icon needs both: side by side they cost the start-up the longer of the two.
    std::jthread fontConfiguration(FcInit);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zorvane"));
    app.setOrganizationName(QStringLiteral("Zorvane"));
    // Lets the desktop match the program's windows to its installed entry and icon.
    app.setDesktopFileName(QStringLiteral(ZORVANE_DESKTOP_ENTRY));
    // A tray utility keeps running with no window open.
    app.setQuitOnLastWindowClosed(false);
    Translations::installGerman(app);
    Look::setUpApplication();

    FritzModel& model = FritzModel::shared();
    model.setConfirmer(std::make_shared<ConfirmDialog>());
    std::unique_ptr<AppInstance> instance;
    std::unique_ptr<ZorvaneApp> zorvane;
    switch (mode.kind) {
    case LaunchMode::Kind::Screenshots:
        QTimer::singleShot(0, &app, [&mode] {
            DemoShots::run(mode.folder);
            QCoreApplication::exit(0);
        });
        break;
    case LaunchMode::Kind::SelfTest:
        QTimer::singleShot(
            0, &app, [&app] { QCoro::connect(SelfTest::run(), &app, [] { QCoreApplication::exit(0); }); });
        break;
    case LaunchMode::Kind::Normal:
        instance = std::make_unique<AppInstance>();
        if (!instance->claim())
            return 0;
        // First thing on "Beenden": a start while this one winds down finds the name free.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, instance.get(), &AppInstance::release);
        zorvane = std::make_unique<ZorvaneApp>(model);
        QObject::connect(instance.get(), &AppInstance::showMenuRequested, zorvane.get(),
                         &ZorvaneApp::showMenu);
        QTimer::singleShot(0, &model, &FritzModel::start);
        break;
    }
    return app.exec();
}
