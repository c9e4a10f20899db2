// How long the program takes to end while the address book is still reading a huge crafted file
// (a quoted-printable value continued over 1.8 million lines, 60 MB): a child process starts
// the read and returns from main; the parent times the child from then until it has gone.
#include "model/MacContacts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

int child(const QString& folder)
{
    MacContacts::setFolderForTesting(folder);
    QThread::msleep(100); // the read is under way
    std::printf("quitting\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("huge.vcf")));
    if (!huge.open(QIODevice::WriteOnly))
        qFatal("cannot write the file");
    huge.write("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:");
    const QByteArray lines = QByteArray("=41=42=43=44=45=46=47=48=49=4A=\r\n").repeated(1000);
    for (int i = 0; i < 1800; ++i)
        huge.write(lines);
    huge.write("x\r\nTEL:030 9\r\nEND:VCARD\r\n");
    huge.close();

    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
    if (!process.waitForReadyRead(30000))
        qFatal("the child did not start");
    QElapsedTimer quitting;
    quitting.start();
    process.waitForFinished(600000);
    std::printf("contacts_quit: ending while a 60 MB crafted vCard is read: %.1f ms\n",
                quitting.nsecsElapsed() / 1e6);
    return 0;
}
