// The notification server of the end-to-end test: serves org.freedesktop.Notifications on the
// session bus and prints each notice as it arrives on one line: summary, body, icon and the
// "desktop-entry" hint, separated by tabs.
#include "support/NotificationRecorder.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    NotificationRecorder recorder(NotificationRecorder::Bus::Session);
    if (!recorder.isRunning()) {
        std::fputs("notice-recorder: cannot serve notifications on the session bus\n", stderr);
        return 1;
    }
    QObject::connect(&recorder, &NotificationRecorder::received, [](const NotificationRecorder::Notice& n) {
        const QString line = n.summary + u'\t' + QString(n.body).replace(u'\n', u' ') + u'\t' + n.appIcon +
                             u'\t' + n.hints.value(QStringLiteral("desktop-entry")).toString() + u'\n';
        std::fputs(line.toUtf8().constData(), stdout);
        std::fflush(stdout);
    });
    return app.exec();
}
