/*
 * Runs a fake router as a stand-alone program that a client can be pointed at. Command-line
 * options choose the three ports, the login user and password, how many generated hosts to serve
 * and how many rounds each stage of the login's key derivation takes. The router and its home data
 * are set up and started first. The login scenario and the call monitor follow, and the router is
 * then given the call monitor's bound port. Bytes arriving on standard input go out unchanged on
 * the call-monitor stream, and the bound ports are printed on stdout.
 */
#include "fakerouter/FakeCallMonitor.h"
#include "fakerouter/FakeHome.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <unistd.h>

// The fake router as a program of its own, for trying the app or the self-test against it.
// Runs until killed; prints the ports it listens on.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake FRITZ!Box on 127.0.0.1"));
    parser.addHelpOption();
    // Each of the three ports defaults to 0, which lets the system choose a free port; the lines
    // printed at the end report the ports actually bound.
    const QCommandLineOption tr064Port(QStringLiteral("tr064-port"), QStringLiteral("TR-064 port (0: any)."),
                                       QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption webPort(QStringLiteral("web-port"), QStringLiteral("Web port (0: any)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption callMonitorPort(QStringLiteral("callmonitor-port"),
                                             QStringLiteral("Call-monitor port (0: any)."),
                                             QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Login user."),
                                  QStringLiteral("name"), QStringLiteral("admin"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Login password."),
                                      QStringLiteral("password"), QStringLiteral("secret"));
    const QCommandLineOption hosts(QStringLiteral("hosts"),
                                   QStringLiteral("Serve this many generated hosts (0: a few samples)."),
                                   QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption loginRounds(QStringLiteral("login-rounds"),
                                         QStringLiteral("Rounds of each stage of the login's key derivation "
                                                        "(0: the usual counts)."),
                                         QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({tr064Port, webPort, callMonitorPort, user, password, hosts, loginRounds});
    parser.process(app);

    FakeRouter router;
    FakeHome home(router);
    home.fillWithSamples();
    // The samples are always loaded first, and a positive count then replaces only the host list;
    // "0", a negative value or text that toInt cannot parse all give a count of 0 or less, so the
    // samples stay.
    if (const int count = parser.value(hosts).toInt(); count > 0)
        home.setHosts(FakeHome::manyHosts(count));
    if (!router.start(parser.value(tr064Port).toUShort(), parser.value(webPort).toUShort())) {
        QTextStream(stderr) << "fakerouter-server: cannot listen on the given ports\n";
        return 1;
    }
    FakeScenario scenario(router);
    scenario.setCredentials(parser.value(user), parser.value(password));
    // The one value is passed for both stages, so --login-rounds 5 gives 5 rounds in each; 0 or an
    // unparsable value keeps the scenario's own counts.
    if (const quint32 rounds = parser.value(loginRounds).toUInt(); rounds > 0)
        scenario.setLoginIterations(rounds, rounds);
    FakeCallMonitor callMonitor;
    if (!callMonitor.listen(parser.value(callMonitorPort).toUShort())) {
        QTextStream(stderr) << "fakerouter-server: cannot listen on the call-monitor port\n";
        return 1;
    }
    // This has to come after listen() succeeds, because with port 0 the actual port is known only
    // once the socket is bound.
    router.setCallMonitorPort(callMonitor.port());
    // Whatever arrives on standard input goes out on the call-monitor stream as it is.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        // read() returns 0 at end of input and -1 on error; the notifier is disabled in both cases
        // because otherwise a closed stdin would keep it firing.
        if (count <= 0)
            return input.setEnabled(false);
        // Each chunk is sent as read, up to 4096 bytes, so one monitor line can be split over two
        // sends and several lines can share one; no line framing happens here.
        callMonitor.send(QByteArray(bytes, count));
    });
    const RouterPorts ports = router.ports();
    // One "name port" pair per line, flushed by Qt::endl, so a parent process reading the pipe
    // gets all three ports at once.
    QTextStream(stdout) << "tr064 " << ports.tr064 << "\nweb " << ports.web << "\ncallmonitor "
                        << ports.callMonitor << Qt::endl;
    return app.exec();
}
