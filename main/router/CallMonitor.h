#pragma once

#include <QObject>
#include <QString>
#include <variant>

class QThread;
class CallMonitorWorker;

// One TCP connection to the router's call-monitor service (port 1012): cuts the stream into
// lines and reports lines and connection states. Socket work runs on the monitor's own thread;
// `line` and `state` reach the owner's thread as queued signals. Retries 15 s after any failure
// until stopped.
class CallMonitor : public QObject
{
    Q_OBJECT
public:
    struct State
    {
        enum class Kind { Failed, Connecting, Connected, Stopped };
        Kind kind = Kind::Stopped;
        QString message; // for Failed only
        static State failed(QString message) { return {Kind::Failed, std::move(message)}; }
        static State connecting() { return {Kind::Connecting, {}}; }
        static State connected() { return {Kind::Connected, {}}; }
        static State stopped() { return {Kind::Stopped, {}}; }
        // The router refused the port: its call-monitor service is switched off.
        static State serviceOff()
        {
            return failed(QStringLiteral("Callmonitor ist aus – am Telefon #96*5* wählen"));
        }
        bool operator==(const State&) const = default;
    };

    explicit CallMonitor(QString host, QObject* parent = nullptr);
    ~CallMonitor() override;

    void start();
    void stop();

    // Pause before a new attempt after a failure; shortened only by tests.
    static void setRetryDelayForTesting(int milliseconds);

signals:
    void line(const QString& text);
    void state(const CallMonitor::State& state);

private:
    QThread* m_thread;
    CallMonitorWorker* m_worker;
};

Q_DECLARE_METATYPE(CallMonitor::State)
