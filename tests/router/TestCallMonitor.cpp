/*
 * Tests LineBuffer on its own and CallMonitor against a FakeCallMonitor listening on a local port.
 * init points RouterPorts at the fake and shortens the retry delay. Each test's monitor has its
 * line and state signals collected by an Owner, and cleanup fails if any signal arrived on a
 * thread other than the Owner's. The tests make the fake send bytes, close connections or refuse
 * them, then check the lines, the order of states (connecting, connected, failed, stopped),
 * reconnection, the keep-alive socket options, and that stopping or destroying the monitor ends
 * all attempts.
 */
#include "fakerouter/FakeCallMonitor.h"
#include "router/CallMonitor.h"
#include "router/LineBuffer.h"
#include "router/RouterPorts.h"

#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using State = CallMonitor::State;
using namespace Qt::StringLiterals;
// Lets QList<QByteArray> serve as a test data column.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// The exact failure text expected while the router refuses the connection.
const QString refusedText = QStringLiteral("Callmonitor ist aus – am Telefon #96*5* wählen");
// A short retry pause keeps the reconnect tests quick; waits of two or three pauses check that no
// further attempt follows.
constexpr int retryMs = 300;

// What the owner of a monitor sees, and on which thread it sees it.
struct Owner
{
    // Both slots are bound to context, so a signal emitted on another thread is queued to the
    // thread that owns context; offThread latches if a slot ever runs anywhere else.
    explicit Owner(CallMonitor& monitor)
    {
        QObject::connect(&monitor, &CallMonitor::line, &context, [this](const QString& text) {
            lines.append(text);
            offThread |= QThread::currentThread() != context.thread();
        });
        QObject::connect(&monitor, &CallMonitor::state, &context, [this](const State& state) {
            states.append(state);
            offThread |= QThread::currentThread() != context.thread();
        });
    }
    // Destroying this object disconnects both slots.
    QObject context;
    QStringList lines;
    QList<State> states;
    bool offThread = false;
};

} // namespace

class TestCallMonitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeCallMonitor> m_router;
    std::unique_ptr<CallMonitor> m_monitor;
    std::unique_ptr<Owner> m_owner;

    void startMonitor()
    {
        // Connects to loopback, where the fake listens on the overridden port.
        m_monitor = std::make_unique<CallMonitor>("127.0.0.1");
        // The Owner is connected before start, so the first state is not missed.
        m_owner = std::make_unique<Owner>(*m_monitor);
        m_monitor->start();
    }
    // Starts a monitor and waits until the fake router holds its connection.
    void connectMonitor()
    {
        startMonitor();
        QTRY_COMPARE(m_router->connections().size(), 1);
        // Exactly these two states must arrive, in this order.
        QTRY_COMPARE(m_owner->states, (QList<State>{State::connecting(), State::connected()}));
    }

private slots:
    void init()
    {
        // Set before any monitor is created in the test.
        CallMonitor::setRetryDelayForTesting(retryMs);
        m_router = std::make_unique<FakeCallMonitor>();
        QVERIFY(m_router->listen());
        RouterPorts ports;
        ports.callMonitor = m_router->port();
        RouterPorts::override(ports);
    }
    void cleanup()
    {
        // Thread affinity is checked before anything is torn down; then the owner goes first, then
        // the monitor, then the router.
        QVERIFY(!m_owner || !m_owner->offThread);
        m_owner.reset();
        m_monitor.reset();
        m_router.reset();
    }

    void lineBuffer_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf and lf in one chunk")
            << QList<QByteArray>{"a;RING;0\r\nb;CALL;1\n"} << QStringList{"a;RING;0", "b;CALL;1"};
        QTest::newRow("split over chunks")
            << QList<QByteArray>{"a;RI", "NG;0", "\nb", "\n"} << QStringList{"a;RING;0", "b"};
        // Lines that are blank after trimming are dropped.
        QTest::newRow("empty and blank lines") << QList<QByteArray>{"\n \t \r\n\r\nx\n"} << QStringList{"x"};
        QTest::newRow("trimmed") << QList<QByteArray>{"  x y \r\n"} << QStringList{"x y"};
        // Each invalid byte becomes U+FFFD, including a sequence cut off by the line end, and
        // decoding starts fresh on the next line.
        QTest::newRow("bytes that are not utf-8 replaced")
            << QList<QByteArray>{"a\xff\n", "b\xc3\n", "\xc3\xa4\n"}
            << QStringList{u"a\uFFFD"_s, u"b\uFFFD"_s, u"ä"_s};
        // A multi-byte sequence split across chunks decodes once it is whole.
        QTest::newRow("utf-8 split over chunks")
            << QList<QByteArray>{"\xc3", "\xa4\n"} << QStringList{QString::fromUtf8("ä")};
        // Text without a line feed is held back instead of emitted.
        QTest::newRow("tail without line feed kept") << QList<QByteArray>{"a\nb"} << QStringList{"a"};
        const QByteArray longest(LineBuffer::maxLineLength, 'x');
        // A line of exactly maxLineLength bytes, arriving in two chunks, is kept.
        QTest::newRow("longest line kept") << QList<QByteArray>{longest.first(100), longest.sliced(100), "\n"}
                                           << QStringList{QString(longest)};
        // Once a line passes the limit, everything up to its line feed is dropped, however many
        // chunks follow, and the next line is read normally.
        QTest::newRow("overlong line dropped whole")
            << QList<QByteArray>{longest, "yy", QByteArray(5000, 'z'), "z\nnext\n"} << QStringList{"next"};
        QTest::newRow("overlong line in one chunk")
            << QList<QByteArray>{longest + "y\nnext\n"} << QStringList{"next"};
    }
    void lineBuffer()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        LineBuffer buffer;
        QStringList got;
        for (const QByteArray& chunk : chunks)
            got += buffer.append(chunk);
        QCOMPARE(got, lines);
    }

    void lineBufferClearLosesTail()
    {
        LineBuffer buffer;
        buffer.append("partial");
        buffer.clear();
        // After clear, the held "partial" is gone, so the next line stands alone.
        QCOMPARE(buffer.append("line\n"), QStringList{"line"});
    }

    void linesArriveInOrderOnOwnersThread()
    {
        connectMonitor();
        // Two lines in one send, one ending in CR LF and one in LF.
        m_router->send("1;RING;0;0171;123;SIP0;\r\n2;CONNECT;0;1;0171;\n");
        QTRY_COMPARE(m_owner->lines, (QStringList{"1;RING;0;0171;123;SIP0;", "2;CONNECT;0;1;0171;"}));
        // Without a line feed this text stays buffered, and the 100 ms wait shows that nothing
        // leaks out early.
        m_router->send("x;DISCONNECT;0;");
        QTest::qWait(100);
        QCOMPARE(m_owner->lines.size(), 2);
        // The held text joins "5;" into one line; the empty and blank lines are dropped and the
        // bad byte is replaced, which gives three new lines.
        m_router->send("5;\n\n \r\n\xff;bad\nlast\n");
        QTRY_COMPARE(m_owner->lines.size(), 5);
        QCOMPARE(m_owner->lines.mid(2), (QStringList{"x;DISCONNECT;0;5;", u"\uFFFD;bad"_s, "last"}));
    }

    void peerNeverSendingLineFeedStaysBounded()
    {
        connectMonitor();
        // Eight sends of a quarter each add up to twice the limit without a line feed.
        const QByteArray junk(LineBuffer::maxLineLength / 4, 'j');
        for (int i = 0; i < 8; ++i)
            m_router->send(junk);
        m_router->send("\nafter\n");
        QTRY_COMPARE(m_owner->lines, QStringList{"after"});
    }

    void keepAliveWithThirtySecondsIdle()
    {
        connectMonitor();
        // The monitor's socket is in this process: find it by the port the router sees.
        const quint16 clientPort = m_router->connections().first()->peerPort();
        int found = -1;
        // Scans this process's descriptors up to 4096 for an IPv4 socket bound to the port the
        // router sees.
        for (int fd = 0; fd < 4096 && found < 0; ++fd) {
            sockaddr_in address{};
            socklen_t length = sizeof address;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                address.sin_family == AF_INET && ntohs(address.sin_port) == clientPort)
                found = fd;
        }
        QVERIFY(found >= 0);
        int value = 0;
        socklen_t size = sizeof value;
        // Keep-alive must be on, with 30 seconds of idle time before the first probe.
        QCOMPARE(getsockopt(found, SOL_SOCKET, SO_KEEPALIVE, &value, &size), 0);
        QCOMPARE(value, 1);
        QCOMPARE(getsockopt(found, IPPROTO_TCP, TCP_KEEPIDLE, &value, &size), 0);
        QCOMPARE(value, 30);
    }

    void streamEndLosesTailAndReconnects()
    {
        connectMonitor();
        // The unterminated "partial" is lost when the stream ends.
        m_router->send("done\npartial");
        QTRY_COMPARE(m_owner->lines, QStringList{"done"});
        m_router->closeConnections();
        QTRY_COMPARE(m_owner->states.size(), 3);
        QCOMPARE(m_owner->states.last(), State::failed("Verbindung getrennt"));

        // After the retry pause, the fake accepts a second connection and the monitor reports
        // connecting and connected again.
        QTRY_COMPARE(m_router->acceptedCount(), 2);
        QTRY_COMPARE(m_owner->states.size(), 5);
        QCOMPARE(m_owner->states.mid(3), (QList<State>{State::connecting(), State::connected()}));
        m_router->send("next\n");
        // "done" came over the first connection and "next" over the second; "partial" never
        // appears.
        QTRY_COMPARE(m_owner->lines, (QStringList{"done", "next"}));
    }

    void finalChunkDeliveredBeforeFailure()
    {
        connectMonitor();
        m_router->send("last words\n");
        // The connection closes right after the send, yet the line must be delivered before the
        // failure state.
        m_router->closeConnections();
        QTRY_COMPARE(m_owner->states.size(), 3);
        QCOMPARE(m_owner->lines, QStringList{"last words"});
    }

    void refusedRetriesUntilStopped()
    {
        m_router->refuse();
        startMonitor();
        const State refused = State::failed(refusedText);
        QTRY_VERIFY(m_owner->states.size() >= 4);
        // The pattern repeats: each attempt fails with the same text, then a new attempt starts
        // after the pause.
        QCOMPARE(m_owner->states.first(4),
                 (QList<State>{State::connecting(), refused, State::connecting(), refused}));
        m_monitor->stop();
        QTRY_COMPARE(m_owner->states.last(), State::stopped());
        const qsizetype reported = m_owner->states.size();
        QTest::qWait(3 * retryMs);
        // Nothing more is reported during three retry pauses after the stop.
        QCOMPARE(m_owner->states.size(), reported);
    }

    // The user reads the failure in German, not in the socket's English.
    void unknownHostIsReportedInGerman()
    {
        m_monitor = std::make_unique<CallMonitor>("no such host");
        m_owner = std::make_unique<Owner>(*m_monitor);
        m_monitor->start();
        QTRY_VERIFY(m_owner->states.size() >= 2);
        // The failure is the second state, right after connecting.
        QCOMPARE(m_owner->states[1], State::failed(u"FRITZ!Box-Adresse nicht gefunden"_s));
    }

    void stopDuringPauseEndsAttempts()
    {
        connectMonitor();
        // Closing starts the retry pause, and a stop inside that pause must cancel the pending
        // attempt.
        m_router->closeConnections();
        QTRY_COMPARE(m_owner->states.size(), 3);
        m_monitor->stop();
        QTRY_COMPARE(m_owner->states.size(), 4);
        QCOMPARE(m_owner->states.last(), State::stopped());
        QTest::qWait(3 * retryMs);
        QCOMPARE(m_owner->states.size(), 4);
        // Only the original connection was ever accepted.
        QCOMPARE(m_router->acceptedCount(), 1);
    }

    void stopWhileConnectedClosesStream()
    {
        connectMonitor();
        m_monitor->stop();
        QTRY_COMPARE(m_owner->states.last(), State::stopped());
        QTRY_COMPARE(m_router->connections().size(), 0);
        // Data sent after the stop never becomes a line.
        m_router->send("ignored\n");
        QTest::qWait(3 * retryMs);
        // Connecting, connected and stopped, and nothing after.
        QCOMPARE(m_owner->states.size(), 3);
        QVERIFY(m_owner->lines.isEmpty());
    }

    void stopWithoutConnectionReportsStopped()
    {
        m_monitor = std::make_unique<CallMonitor>("127.0.0.1");
        m_owner = std::make_unique<Owner>(*m_monitor);
        // Stop without start still reports stopped, and no connection is made.
        m_monitor->stop();
        QTRY_COMPARE(m_owner->states, QList<State>{State::stopped()});
        QCOMPARE(m_router->acceptedCount(), 0);
    }

    void destroyAtAnyTime_data()
    {
        QTest::addColumn<int>("moment");
        QTest::newRow("right after start") << 0;
        QTest::newRow("while connected") << 1;
        QTest::newRow("during the retry pause") << 2;
        QTest::newRow("never started") << 3;
    }
    void destroyAtAnyTime()
    {
        QFETCH(int, moment);
        // In case 3 the monitor is only constructed, with no Owner attached and no start.
        if (moment == 3) {
            m_monitor = std::make_unique<CallMonitor>("127.0.0.1");
        } else if (moment == 0) {
            startMonitor();
        } else {
            connectMonitor();
            if (moment == 2) {
                m_router->closeConnections();
                QTRY_COMPARE(m_owner->states.size(), 3);
            }
        }
        // Destroying the monitor is the only stop it gets.
        m_monitor.reset();
        // The stream closes with the monitor, and no attempt follows.
        QTRY_COMPARE(m_router->connections().size(), 0);
        const int accepted = m_router->acceptedCount();
        QTest::qWait(2 * retryMs);
        // No new connection is accepted during two retry pauses.
        QCOMPARE(m_router->acceptedCount(), accepted);
    }
};

QTEST_GUILESS_MAIN(TestCallMonitor)
#include "TestCallMonitor.moc"
