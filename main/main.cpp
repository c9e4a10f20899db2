#include "model/FritzModel.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zorvane"));
    app.setOrganizationName(QStringLiteral("Zorvane"));
    // A tray utility keeps running with no window open.
    app.setQuitOnLastWindowClosed(false);
    FritzModel& model = FritzModel::shared();
    QTimer::singleShot(0, &model, &FritzModel::start);
    return app.exec();
}
