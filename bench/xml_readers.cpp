// Reads a generated phone book of 10,000 contacts and a host list of 2,000 hosts with XMLRecords
// and with the full readers the program runs on them (XMLRecords::parse followed by
// PhonebookRules::merge or HostRules::read),
// each against a bare QXmlStreamReader pass over the same bytes, and prints the times and ratios;
// and the XML repair alone on the clean phone book.
#include "helpers/BenchClock.h"
#include "model/HostRules.h"
#include "model/PhonebookRules.h"
#include "router/XMLLeaves.h"
#include "router/XMLRecords.h"
#include "router/XMLRepair.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <malloc.h>

namespace {
QByteArray phonebook(int contacts)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<phonebooks>\n<phonebook owner=\"1\" "
                     "name=\"Telefonbuch\">\n";
    for (int i = 0; i < contacts; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<contact><category>0</category><person><realName>Kontakt " + n +
               " M&#252;ller &amp; Co</realName></person><telephony nid=\"2\">"
               "<number type=\"home\" prio=\"1\" id=\"0\">030 " +
               n + "</number><number type=\"mobile\" prio=\"0\" id=\"1\">0171 " + n +
               "</number></telephony><services><email classifier=\"private\" id=\"0\">k" + n +
               "@example.org</email></services><setup /><features doorphone=\"0\" />"
               "<mod_time>1700000000</mod_time><uniqueid>" +
               n + "</uniqueid></contact>\n";
    }
    return xml + "</phonebook>\n</phonebooks>\n";
}

QByteArray hostList(int hosts)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<List>\n";
    for (int i = 0; i < hosts; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray mac = QByteArray::number(0x100000 + i, 16).toUpper();
        xml += "<Item>\n<Index>" + n + "</Index>\n<IPAddress>192.168." + QByteArray::number(i / 250) + '.' +
               QByteArray::number(i % 250) + "</IPAddress>\n<MACAddress>AA:BB:" + mac.left(2) + ':' +
               mac.mid(2, 2) + ':' + mac.mid(4, 2) + ":00</MACAddress>\n<Active>" +
               QByteArray::number(i % 2) + "</Active>\n<HostName>host-" + n +
               "</HostName>\n<InterfaceType>Ethernet</InterfaceType>\n<X_AVM-DE_Port>1</X_AVM-DE_Port>\n"
               "<X_AVM-DE_Speed>1000</X_AVM-DE_Speed>\n<X_AVM-DE_Guest>0</X_AVM-DE_Guest>\n</Item>\n";
    }
    return xml + "</List>\n";
}

// Every token, with names and texts looked at, nothing kept: the floor any reader stands on.
qsizetype barePass(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    qsizetype seen = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            seen += reader.qualifiedName().size();
            break;
        case QXmlStreamReader::Characters:
            seen += reader.text().size();
            break;
        default:
            break;
        }
    }
    return seen;
}

// The best of several alternating runs of both, in milliseconds of CPU time.
std::pair<double, double> best(const std::function<qsizetype()>& first,
                               const std::function<qsizetype()>& second)
{
    double fastest[2] = {1e9, 1e9};
    qsizetype sink = 0;
    for (int round = 0; round < 15; ++round) {
        for (int which = 0; which < 2; ++which) {
            const double start = threadMilliseconds();
            sink += which == 0 ? first() : second();
            fastest[which] = std::min(fastest[which], threadMilliseconds() - start);
        }
    }
    Q_UNUSED(sink);
    return {fastest[0], fastest[1]};
}

void report(QTextStream& out, const QString& what, double bare, double reader)
{
    out << "  bare QXmlStreamReader " << QString::number(bare, 'f', 2) << " ms, " << what << ' '
        << QString::number(reader, 'f', 2) << " ms, ratio " << QString::number(reader / bare, 'f', 2)
        << " (aim <= 1.30)\n";
}

void compare(QTextStream& out, const char* name, const QByteArray& xml, const QString& record,
             qsizetype expected, const QString& readerName, const std::function<qsizetype()>& reader)
{
    out << name << ": " << xml.size() / 1024 << " KiB, " << XMLRecords::parse(xml, record).size()
        << " records (expected " << expected << ")\n";
    const auto [bare, records] =
        best([&] { return barePass(xml); }, [&] { return XMLRecords::parse(xml, record).size(); });
    report(out, QStringLiteral("XMLRecords"), bare, records);
    const auto [bareAgain, leaves] =
        best([&] { return barePass(xml); }, [&] { return XMLLeaves::parse(xml).size(); });
    report(out, QStringLiteral("XMLLeaves"), bareAgain, leaves);
    const auto [bareOnceMore, full] = best([&] { return barePass(xml); }, reader);
    report(out, readerName, bareOnceMore, full);
}
} // namespace

int main()
{
    // Keep freed memory in the process: otherwise every run maps and faults in its buffers anew and
    // the kernel's share swamps the figures.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    QTextStream out(stdout);
    const QByteArray book = phonebook(10000);
    compare(out, "phone book", book, QStringLiteral("contact"), 10000,
            QStringLiteral("PhonebookRules::merge (the program's reader)"), [&] {
                return PhonebookRules::merge({}, XMLRecords::parse(book, QStringLiteral("contact"))).size();
            });
    // The repair alone: a clean list is looked through and not copied.
    const auto [bare, repair] =
        best([&] { return barePass(book); }, [&] { return XMLRepair::repaired(book).size(); });
    out << "  XMLRepair on the clean phone book " << QString::number(repair, 'f', 2) << " ms ("
        << QString::number(repair / bare * 100, 'f', 1) << " % of the bare reader)\n";
    const QByteArray hosts = hostList(2000);
    compare(out, "host list", hosts, QStringLiteral("Item"), 2000,
            QStringLiteral("HostRules::read (the program's reader)"),
            [&] { return HostRules::read(XMLRecords::parse(hosts, QStringLiteral("Item"))).size(); });
    return 0;
}
