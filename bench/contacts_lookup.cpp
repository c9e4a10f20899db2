// GUI-thread time of an address-book lookup for a number that is on no card, against 5,000
// vCards, one file each as vdirsyncer keeps them: a lookup while the first read runs, a lookup in
// a burst (the index only), the lookup that starts a background look at the files; and, off the
// GUI thread, how long the first read and the look after a changed card take.
#include "helpers/ContactsFolder.h"
#include "model/MacContacts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int cardCount = 5000;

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
    ContactsFolder::write(book, cardCount);
    const QString folder = dir.filePath(QStringLiteral("contacts"));
    const QString absent = QStringLiteral("+49 89 99999999");
    QElapsedTimer firstRead;
    firstRead.start();
    MacContacts::setFolderForTesting(folder);
    const double duringRead = lookupMs(absent);
    MacContacts::whenRead().waitForFinished();
    const double cold = firstRead.nsecsElapsed() / 1e6;
    QList<double> burst;
    for (int i = 0; i < 50; ++i)
        burst.append(lookupMs(absent));
    std::sort(burst.begin(), burst.end());
    ContactsFolder::writeCard(book, 17, 170'017);
    // Past the rescan interval the next lookup only starts a background look at the files.
    QThread::msleep(5200);
    const double triggering = lookupMs(absent);
    QElapsedTimer background;
    background.start();
    while (MacContacts::lookup(QStringLiteral("030 2170017")) == std::nullopt)
        QThread::msleep(1);
    const double rescan = background.nsecsElapsed() / 1e6;

    std::printf("contacts_lookup: %d vCards, number on no card\n", cardCount);
    std::printf("  lookup during the first read:       %8.3f ms\n", duringRead);
    std::printf("  first read of all cards:            %8.3f ms (not on the GUI thread)\n", cold);
    std::printf("  lookup in a burst, median of 50:    %8.3f ms (max %.3f ms)\n", burst[burst.size() / 2],
                burst.last());
    std::printf("  lookup that starts a file check:    %8.3f ms\n", triggering);
    std::printf("  background check until a changed card is found: %.3f ms (not on the GUI thread)\n",
                rescan);
    return 0;
}
