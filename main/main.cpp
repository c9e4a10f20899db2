#include "devmodes/LaunchMode.h"
#include "devmodes/SelfTest.h"
#include "model/FritzModel.h"
#include "ui/ConfirmDialog.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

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

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zorvane"));
    app.setOrganizationName(QStringLiteral("Zorvane"));
    // A tray utility keeps running with no window open.
    app.setQuitOnLastWindowClosed(false);
    Translations::installGerman(app);

    FritzModel& model = FritzModel::shared();
    model.setConfirmer(std::make_shared<ConfirmDialog>());
    switch (mode.kind) {
    case LaunchMode::Kind::Screenshots:
        std::fputs("zorvane: the screenshot mode is not built yet\n", stderr);
        return 0;
    case LaunchMode::Kind::SelfTest:
        QTimer::singleShot(
            0, &app, [&app] { QCoro::connect(SelfTest::run(), &app, [] { QCoreApplication::exit(0); }); });
        break;
    case LaunchMode::Kind::Normal:
        QTimer::singleShot(0, &model, &FritzModel::start);
        break;
    }
    return app.exec();
}
