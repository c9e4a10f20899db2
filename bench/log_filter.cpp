// The event-log window with 5,000 lines: how long one keystroke in the filter field keeps the
// GUI thread busy, from the key press until the list is repainted, against a frame of 16.7 ms.
// The filter alone and the loading of the lines are shown apart. Offscreen platform.
#include "helpers/BenchClock.h"
#include "helpers/WidgetBenchApp.h"
#include "model/FritzModel.h"
#include "ui/windows/LogLines.h"
#include "ui/windows/LogView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTextStream>
#include <algorithm>

namespace {

// Builds `count` lines, newest first, each 97 s before the previous one. The message is picked by
// (i * 7) % 8. Since 7 and 8 share no factor, every eight lines in a row use all eight messages: i
// = 1 gives message 7 with value 1.
QStringList routerLog(int count)
{
    static const QStringList messages = {
        QStringLiteral(
            "Anmeldung der Internetverbindung wurde erfolgreich hergestellt. IP-Adresse: 203.0.113.%1, "
            "DNS-Server: 198.51.100.1 und 198.51.100.2, Gateway: 203.0.113.1"),
        QStringLiteral("WLAN-Gerät angemeldet (5 GHz), 866 Mbit/s, Gerät-%1, IP 192.168.178.%1, MAC "
                       "02:00:00:00:00:%1."),
        QStringLiteral("WLAN-Gerät hat sich abgemeldet (2,4 GHz), Gerät-%1, IP 192.168.178.%1."),
        QStringLiteral("Anmeldung an der FRITZ!Box-Benutzeroberfläche von IP-Adresse 192.168.178.%1."),
        QStringLiteral("Internetverbindung wurde getrennt, Ursache %1."),
        QStringLiteral("Zeitserver 192.53.103.%1 antwortet, Uhrzeit gestellt."),
        QStringLiteral("Telefonverbindung zu 0171 55501%1 über Internet aufgebaut."),
        QStringLiteral("Smart-Home-Gerät „Steckdose %1“ wurde eingeschaltet."),
    };
    QStringList lines;
    QDateTime when(QDate(2026, 11, 14), QTime(23, 59, 59));
    for (int i = 0; i < count; ++i) {
        when = when.addSecs(-97);
        lines << when.toString(QStringLiteral("dd.MM.yy HH:mm:ss ")) +
                     messages[(i * 7) % messages.size()].arg(i % 250);
    }
    return lines;
}

// Collects one measurement per sample. line() pads the label to 28 characters, left-aligned by the
// negative width. percentile(values, 1) picks the last sorted value, the maximum.
struct Figures
{
    QList<double> values;
    QString line(const QString& label) const
    {
        return QStringLiteral("  %1 median %2 ms, p95 %3 ms, max %4 ms\n")
            .arg(label, -28)
            .arg(median(values), 0, 'f', 2)
            .arg(percentile(values, 0.95), 0, 'f', 2)
            .arg(percentile(values, 1), 0, 'f', 2);
    }
};

double milliseconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    WidgetBenchApp app(argc, argv);
    constexpr int count = 5000;
    const QStringList log = routerLog(count);

    Figures load;
    // A new LogLines each round, so every timed setLines starts from an empty object.
    for (int round = 0; round < 10; ++round) {
        LogLines lines;
        QElapsedTimer clock;
        clock.start();
        lines.setLines(log);
        load.values << milliseconds(clock);
    }

    FritzModel model;
    model.setDeviceLog(log);
    LogView view(model);
    view.resize(640, 520);
    // The 200 ms wait lets the first layout and paint finish before any keystroke is timed.
    view.show();
    QTest::qWait(200);
    // Both widgets are found by their object names.
    auto* filter = view.findChild<QLineEdit*>(QStringLiteral("filter"));
    auto* list = view.findChild<QListView*>(QStringLiteral("lines"));

    // Typing a word and deleting it again: rows go and come back with every key.
    const QString word = QStringLiteral("Anmeldung der");
    Figures keystroke, handling, filterOnly;
    LogLines lines;
    lines.setLines(log);
    // 8 rounds of 26 keys, typing the 13 characters and then erasing them, give 208 samples per
    // figure.
    for (int round = 0; round < 8; ++round) {
        for (qsizetype typed = 1; typed <= word.size() * 2; ++typed) {
            const bool typing = typed <= word.size();
            QElapsedTimer clock;
            clock.start();
            // The word is plain ASCII, so toLatin1 gives the typed character unchanged.
            if (typing)
                QTest::keyClick(filter, word[typed - 1].toLatin1());
            else
                QTest::keyClick(filter, Qt::Key_Backspace);
            // Covers only the key event: the field, its filter and the list model's reset, without
            // layout or paint.
            handling.values << milliseconds(clock);
            // The list lays its rows out on the next turn of the event loop, then paints.
            QApplication::processEvents();
            QApplication::processEvents();
            // repaint() paints the viewport at once, so the cost of painting falls inside the
            // timed span.
            list->viewport()->repaint();
            keystroke.values << milliseconds(clock);

            const QString text = filter->text();
            // Clearing the filter untimed first means each timed call goes from no filter to the
            // field's current text.
            lines.setFilter({});
            clock.restart();
            lines.setFilter(text);
            filterOnly.values << milliseconds(clock);
        }
    }
    // Each round erases what it typed, so the field ends empty and all 5,000 rows are listed
    // again. Otherwise the run exits with 1 and prints no figures.
    if (!filter->text().isEmpty() || list->model()->rowCount() != count)
        return 1;
    // keystroke.values.size() is 208: 8 rounds of 26 keys.
    QTextStream(stdout) << "event log, " << count << " lines, " << keystroke.values.size()
                        << " keystrokes (frame: 16.7 ms)\n"
                        << keystroke.line(QStringLiteral("keystroke to repainted list:"))
                        << handling.line(QStringLiteral("of it, key, filter and reset:"))
                        << filterOnly.line(QStringLiteral("filter of the lines alone:"))
                        << load.line(QStringLiteral("loading the lines (10 runs):"));
    return 0;
}
