// The notification server of the whole-program benchmark, and the time from a RING line on the
// fake router's call-monitor stream to the program's notice arriving here.
//
//     call-timer contacts FOLDER COUNT   writes a large address book (ContactsFolder)
//     call-timer calls FIFO COUNT [MS]   serves org.freedesktop.Notifications on the session bus,
//                                        waits for the program's call-monitor connection (and MS
//                                        milliseconds more), then rings COUNT times (through FIFO,
//                                        the fake router's input)
//
// Prints "ring_ms MS named|number" per call, by what the first notice showed ("ring_ms lost" for a
// notice that never came). Callers are cards with a photo in the address book, the costliest hit.
#include "helpers/ContactsFolder.h"
#include "support/NotificationRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int callMonitorPort = 1012;
constexpr int noticeLimitMs = 5000;
constexpr int pauseBetweenCallsMs = 700;

// The program's connection to the call monitor, seen in this network namespace's socket table.
bool monitorConnected()
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = ':' + QByteArray::number(callMonitorPort, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& row : table.readAll().split('\n')) {
        const QList<QByteArray> fields = row.simplified().split(' ');
        if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == "01")
            return true;
    }
    return false;
}

void send(int fifo, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (write(fifo, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qFatal("cannot write to the fake router");
}

int ring(const QString& fifoPath, int count, int delayMs)
{
    NotificationRecorder recorder(NotificationRecorder::Bus::Session);
    if (!recorder.isRunning())
        qFatal("cannot serve notifications on the session bus");
    const int fifo = open(QFile::encodeName(fifoPath).constData(), O_WRONLY);
    if (fifo < 0)
        qFatal("cannot open %s", qPrintable(fifoPath));
    if (!QTest::qWaitFor(monitorConnected, 60'000))
        qFatal("the program did not connect to the call monitor");
    QTest::qWait(delayMs);

    // An event loop of its own, not QTest::qWaitFor: that one sleeps 10 ms between its looks.
    QEventLoop loop;
    QElapsedTimer sinceRing;
    qint64 arrivedNs = -1;
    bool named = false;
    QObject::connect(&recorder, &NotificationRecorder::received, [&](const NotificationRecorder::Notice& n) {
        if (arrivedNs < 0 && n.summary.startsWith(QStringLiteral("📞"))) {
            arrivedNs = sinceRing.nsecsElapsed();
            named = n.summary.contains(QStringLiteral("Name"));
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (int call = 0; call < count; ++call) {
        const QString id = QString::number(call % 10);
        arrivedNs = -1;
        limit.start(noticeLimitMs);
        sinceRing.start();
        send(fifo, QStringLiteral("14.11.26 12:00:00;RING;%1;%2;987654;SIP0;")
                       .arg(id, ContactsFolder::callerNumber(call * 5 % 1000)));
        loop.exec();
        if (arrivedNs >= 0)
            std::printf("ring_ms %.3f %s\n", double(arrivedNs) / 1e6, named ? "named" : "number");
        else
            std::printf("ring_ms lost\n");
        std::fflush(stdout);
        QTest::qWait(50);
        send(fifo, QStringLiteral("14.11.26 12:00:01;DISCONNECT;%1;0;").arg(id));
        QTest::qWait(pauseBetweenCallsMs);
    }
    close(fifo);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == u"contacts") {
        ContactsFolder::write(arguments[2], arguments[3].toInt());
        return 0;
    }
    if ((arguments.size() == 4 || arguments.size() == 5) && arguments[1] == u"calls")
        return ring(arguments[2], arguments[3].toInt(), arguments.value(4).toInt());
    std::fputs("usage: call-timer contacts FOLDER COUNT | call-timer calls FIFO COUNT [MS]\n", stderr);
    return 2;
}
