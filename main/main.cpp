#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zorvane"));
    app.setOrganizationName(QStringLiteral("Zorvane"));
    // A tray utility keeps running with no window open.
    app.setQuitOnLastWindowClosed(false);
    return app.exec();
}
