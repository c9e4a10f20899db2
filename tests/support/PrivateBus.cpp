/*
 * Starts a dbus-daemon with a configuration written into a temporary folder, listening on a socket
 * in that folder, and keeps the address it prints. Any failure on the way leaves the address
 * empty. The destructor terminates the daemon if it still runs.
 */
#include "support/PrivateBus.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {
const char* busConfig = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig>\n"
                        "  <type>session</type>\n"
                        "  <listen>unix:dir=%1</listen>\n"
                        "  <policy context=\"default\">\n"
                        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                        "    <allow eavesdrop=\"true\"/>\n"
                        "    <allow own=\"*\"/>\n"
                        "  </policy>\n"
                        "</busconfig>\n";
} // namespace

PrivateBus::PrivateBus()
{
    QFile config(m_dir.filePath(u"bus.conf"_s));
    if (!m_dir.isValid() || !config.open(QIODevice::WriteOnly))
        return;
    // %1 becomes the temporary folder's path, so the socket lives inside it.
    config.write(QString::fromLatin1(busConfig).arg(m_dir.path()).toUtf8());
    config.close();

    // The daemon goes with this process even when a test crashes.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start(u"dbus-daemon"_s,
                   {u"--nofork"_s, u"--print-address=1"_s, u"--config-file="_s + config.fileName()});
    // With --print-address=1 the daemon writes its address as a line on stdout once it listens;
    // five seconds without output counts as failure.
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(5000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(2000);
    }
}
