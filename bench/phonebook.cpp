// Loading the router's phone books: 10,000 contacts in 3 books from the fake router.
// Prints the CPU time the GUI thread spends per load (median of several loads) and the wall time.
#include "helpers/BenchClock.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    // Keeps any platform the caller chose and falls back to offscreen otherwise; it must be set
    // before QApplication is built to take effect.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SettingsSandbox settings;
    TelephonyRig rig;
    if (!rig.start()) {
        QTextStream(stderr) << "bench_phonebook: the fake router did not start\n";
        return 1;
    }

    constexpr int contacts = 10000;
    constexpr int books = 3;
    QList<FakeTelephony::Book> list(books);
    // Contacts go round-robin into the books by i % 3, so contact 9999 lands in book 0. Each gets
    // two numbers padded to seven digits: for i = 42, "+49 30 0000042" and "0170 0000042".
    for (int i = 0; i < contacts; ++i) {
        const QString n = QString::number(i);
        list[i % books].contacts.append(
            {u"Kontakt "_s + n,
             {u"+49 30 "_s + n.rightJustified(7, u'0'), u"0170 "_s + n.rightJustified(7, u'0')}});
    }
    rig.telephony->setBooks(list);

    QList<double> cpu;
    QList<double> wall;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double before = threadMilliseconds();
        // Blocks until the load ends; the CPU figure counts only this thread, while wall time also
        // includes waiting on the fake router.
        QCoro::waitFor(rig.model->loadPhonebook());
        cpu.append(threadMilliseconds() - before);
        wall.append(double(timer.nsecsElapsed()) / 1e6);
    }
    // Checked after all loads: the last contact's landline, written with 0049 instead of +49, must
    // resolve to its name.
    if (rig.model->lookup(u"0049 30 0009999"_s) != u"Kontakt 9999"_s) {
        QTextStream(stderr) << "bench_phonebook: the phone book did not load\n";
        return 1;
    }
    QTextStream(stdout) << "loadPhonebook, " << contacts << " contacts in " << books << " books: GUI thread "
                        << QString::number(median(cpu), 'f', 1) << " ms CPU, "
                        << QString::number(median(wall), 'f', 1) << " ms wall (median of " << cpu.size()
                        << ")\n";
    return 0;
}
