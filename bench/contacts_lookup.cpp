// GUI-thread time of an address-book lookup for a number that is on no card, against 5,000
// vCards, one file each as vdirsyncer keeps them: a cold read that waits for every card, a
// lookup in a burst (the index only), the lookup that starts a background look at the files,
// and the time that background look takes after a card changed.
#include "model/MacContacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int cardCount = 5000;

void writeCard(const QString& path, int i, const QByteArray& photo)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + QByteArray::number(i) + "\r\nN:Name" +
                      QByteArray::number(i) + ";Vorname;;;\r\nFN:Vorname Name" + QByteArray::number(i) +
                      "\r\nORG:Firma " + QByteArray::number(i % 97) + "\r\nTEL;TYPE=cell:+49 151 " +
                      QByteArray::number(1'000'000 + i) + "\r\nTEL;TYPE=home:030 " +
                      QByteArray::number(2'000'000 + i) + "\r\nEMAIL:n" + QByteArray::number(i) +
                      "@example.org\r\n";
    if (!photo.isEmpty()) {
        const QByteArray b64 = photo.toBase64();
        QByteArray line = "PHOTO;ENCODING=b;TYPE=JPEG:" + b64;
        for (qsizetype at = 75; at < line.size(); at += 76)
            line.insert(at, "\r\n ");
        card += line + "\r\n";
    }
    file.write(card + "END:VCARD\r\n");
}

double lookupMs(const QString& number)
{
    QElapsedTimer timer;
    timer.start();
    const auto contact = MacContacts::lookup(number);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (contact)
        qFatal("unexpected match");
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("contacts/default"));
    QDir().mkpath(book);
    QByteArray photo(6 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    std::generate(photo.begin(), photo.end(), [&] { return char(generator.bounded(256)); });
    for (int i = 0; i < cardCount; ++i)
        writeCard(book + QStringLiteral("/%1.vcf").arg(i), i, i % 5 == 0 ? photo : QByteArray());
    const QString folder = dir.filePath(QStringLiteral("contacts"));
    MacContacts::setFolderForTesting(folder);
    const QString absent = QStringLiteral("+49 89 99999999");
    const double cold = lookupMs(absent);
    QList<double> burst;
    for (int i = 0; i < 50; ++i)
        burst.append(lookupMs(absent));
    std::sort(burst.begin(), burst.end());
    writeCard(book + QStringLiteral("/17.vcf"), 170'017, {});
    // Past the rescan interval the next lookup only starts a background look at the files.
    QThread::msleep(5200);
    const double triggering = lookupMs(absent);
    QElapsedTimer background;
    background.start();
    while (MacContacts::lookup(QStringLiteral("030 2170017")) == std::nullopt)
        QThread::msleep(1);
    const double rescan = background.nsecsElapsed() / 1e6;

    std::printf("contacts_lookup: %d vCards, number on no card\n", cardCount);
    std::printf("  cold read, waiting for all cards:   %8.3f ms\n", cold);
    std::printf("  lookup in a burst, median of 50:    %8.3f ms (max %.3f ms)\n", burst[burst.size() / 2],
                burst.last());
    std::printf("  lookup that starts a file check:    %8.3f ms\n", triggering);
    std::printf("  background check until a changed card is found: %.3f ms (not on the GUI thread)\n",
                rescan);
    return 0;
}
