/*
 * Writes synthetic vCard files, one per card. write creates the folder, including missing parents,
 * and fills it with cards that share one random photo on every fifth card. writeCard rewrites one
 * file with another card's numbers. callerNumber gives card i's mobile number as the call monitor
 * sends it. All of them go through writeFile, which names the file after i but takes every field
 * from as.
 */
#include "ContactsFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>

namespace {

QByteArray randomPhoto()
{
    QByteArray photo(6 * 1024, Qt::Uninitialized);
    // A fixed seed writes the same photo bytes on every run.
    QRandomGenerator generator(7);
    std::generate(photo.begin(), photo.end(), [&] { return char(generator.bounded(256)); });
    return photo;
}

void writeFile(const QString& folder, int i, int as, const QByteArray& photo)
{
    QFile file(folder + QStringLiteral("/%1.vcf").arg(i));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    const QByteArray n = QByteArray::number(as);
    // The fields come from `as`, not from `i`: writeCard(folder, 17, 170017) puts card 170017's
    // numbers into 17.vcf.
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + n + "\r\nN:Name" + n +
                      ";Vorname;;;\r\nFN:Vorname Name" + n + "\r\nORG:Firma " + QByteArray::number(as % 97) +
                      "\r\nTEL;TYPE=cell:+49 151 " + QByteArray::number(1'000'000 + as) +
                      "\r\nTEL;TYPE=home:030 " + QByteArray::number(2'000'000 + as) + "\r\nEMAIL:n" + n +
                      "@example.org\r\n";
    if (!photo.isEmpty()) {
        QByteArray line = "PHOTO;ENCODING=b;TYPE=JPEG:" + photo.toBase64();
        // Folds the base64 line: the first line holds 75 characters, and each following line is a
        // space plus 73 characters.
        for (qsizetype at = 75; at < line.size(); at += 76)
            line.insert(at, "\r\n ");
        card += line + "\r\n";
    }
    file.write(card + "END:VCARD\r\n");
}

} // namespace

namespace ContactsFolder {

void write(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QByteArray photo = randomPhoto();
    for (int i = 0; i < count; ++i)
        writeFile(folder, i, i, i % 5 == 0 ? photo : QByteArray());
}

void writeCard(const QString& folder, int i, int as)
{
    writeFile(folder, i, as, {});
}

QString callerNumber(int i)
{
    // For i = 5 this gives "01511000005", the national form of card 5's "+49 151 1000005".
    return QStringLiteral("0151%1").arg(1'000'000 + i);
}

} // namespace ContactsFolder
