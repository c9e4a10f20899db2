/*
 * Runs secret-tool to its end while the event loop keeps serving: input is written and the write
 * channel closed so the tool sees its end, and after 20 s it is killed.
 */
#include "support/SecretTool.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

QByteArray secretTool(const QStringList& arguments, const QByteArray& input, int* exitCode,
                      const QProcessEnvironment& environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(u"secret-tool"_s, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    const bool ended = QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000);
    if (exitCode)
        *exitCode = ended ? tool.exitCode() : -1;
    if (!ended)
        tool.kill();
    return tool.readAllStandardOutput();
}
