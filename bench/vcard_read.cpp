// How long reading one vCard file takes, by size: a quoted-printable value continued over many
// short lines (a soft line break ends each) against a plain value folded over as many lines.
// Both should grow in proportion to the size.
#include "model/VCard.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

QByteArray card(qsizetype size, bool quotedPrintable)
{
    QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL:030 1234567\r\n";
    file += quotedPrintable ? "NOTE;ENCODING=QUOTED-PRINTABLE:" : "NOTE:";
    const QByteArray line = quotedPrintable ? "=41=42=43=44=45=46=47=48=49=4A=\r\n" : "ABCDEFGHIJ\r\n ";
    while (file.size() < size)
        file += line;
    return file + "x\r\nFN:Erika\r\nEND:VCARD\r\n";
}

double readMs(const QByteArray& file)
{
    QElapsedTimer timer;
    timer.start();
    const auto cards = VCard::parse(file, VCard::Photos::Skip);
    if (cards.size() != 1 || cards[0].name != QStringLiteral("Erika"))
        qFatal("the card was not read");
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main()
{
    std::printf("vcard_read: one card with a long NOTE\n");
    for (const qsizetype size : {300'000, 3'000'000, 30'000'000}) {
        std::printf("  %6.1f MB  quoted-printable, soft line breaks: %9.1f ms   folded: %9.1f ms\n",
                    size / 1e6, readMs(card(size, true)), readMs(card(size, false)));
    }
    return 0;
}
