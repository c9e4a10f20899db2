/*
 * Simulates the router's telephone services: SOAP actions on three TR-064 control URLs, and GET
 * pages serving the phone book, call list, message list and recordings those actions point to. All
 * contents live in one State shared by this object and every registered handler, guarded by the
 * State's mutex, so tests may change it through the setters while the router's thread answers.
 * Each SOAP action is wrapped so it counts its calls and can be switched to answer a fault. The
 * dial, hang-up, mark and delete actions are logged in order.
 */
#include "fakerouter/FakeTelephony.h"

#include <QDataStream>
#include <QHash>
#include <QMutex>
#include <QUrlQuery>
#include <QXmlStreamWriter>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
// SOAP control URLs, then the pages that their answers point to.
const QString onTel = u"/upnp/control/x_contact"_s;
const QString voip = u"/upnp/control/x_voip"_s;
const QString tam = u"/upnp/control/x_tam"_s;
const QString bookPath = u"/phonebook.lua"_s;
const QString messagesPath = u"/tamcalls.lua"_s;

using Leaf = std::pair<QString, std::optional<QString>>;

// A list document: one `record` element per entry, its leaves in order, absent ones left out.
QByteArray listDocument(const QString& root, const QString& record, const QList<QList<Leaf>>& entries)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(root);
    for (const QList<Leaf>& leaves : entries) {
        writer.writeStartElement(record);
        for (const auto& [name, value] : leaves) {
            // An absent leaf writes no element at all, e.g. a Call without a type has no Type.
            if (value)
                writer.writeTextElement(name, *value);
        }
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}

FakeRouter::Response xmlResponse(QByteArray body)
{
    return FakeRouter::Response(200, std::move(body));
}

FakeRouter::Response notFound()
{
    return FakeRouter::Response(404, "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD></HTML>", "text/html");
}
} // namespace

const QString FakeTelephony::callListPath = u"/calllist.lua"_s;

// Its member functions expect the caller to already hold lock.
struct FakeTelephony::State
{
    mutable QMutex lock;
    QString origin; // where the router's documents lie
    QList<Book> books;
    std::optional<QString> bookList;
    QList<Call> calls;
    QStringList phones;
    QList<Machine> machines;
    // Keys join the Page's integer value and the file with ':', e.g. Download and "/data/x" give
    // "0:/data/x".
    QHash<QString, QByteArray> recordings; // page number + ":" + file
    // Action name to the fault code it answers while switched on.
    QHash<QString, QString> failing;
    // Calls per action name, counted even when a fault is answered.
    QHash<QString, int> answered;
    // Appended only by the logging answers, under the wrapper's lock.
    QList<Action> actions;

    // The fault an action answers when switched to fail.
    std::optional<FakeRouter::SoapAnswer> failure(const QString& action) const
    {
        const auto code = failing.constFind(action);
        return code == failing.cend() ? std::nullopt : std::optional(FakeRouter::SoapAnswer::fault(*code));
    }

    // An unknown id yields an empty contact list, still under a phonebook named after that id.
    QByteArray book(int id) const
    {
        QByteArray xml;
        QXmlStreamWriter writer(&xml);
        writer.writeStartDocument();
        writer.writeStartElement(u"phonebooks"_s);
        writer.writeStartElement(u"phonebook"_s);
        writer.writeAttribute(u"name"_s, u"Telefonbuch "_s + QString::number(id));
        for (const Contact& contact : books.value(id).contacts) {
            writer.writeStartElement(u"contact"_s);
            writer.writeTextElement(u"category"_s, u"0"_s);
            writer.writeStartElement(u"person"_s);
            // A contact without a name still gets an empty person element.
            if (contact.name)
                writer.writeTextElement(u"realName"_s, *contact.name);
            writer.writeEndElement();
            writer.writeStartElement(u"telephony"_s);
            for (const QString& number : contact.numbers) {
                writer.writeStartElement(u"number"_s);
                writer.writeAttribute(u"type"_s, u"home"_s);
                writer.writeCharacters(number);
                writer.writeEndElement();
            }
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndDocument();
        return xml;
    }

    QByteArray callList() const
    {
        QList<QList<Leaf>> rows;
        for (const Call& call : calls)
            rows.append({{u"Type"_s, call.type},
                         {u"Caller"_s, call.caller},
                         {u"Called"_s, call.called},
                         {u"Name"_s, call.name},
                         {u"Date"_s, call.date},
                         {u"Duration"_s, call.duration}});
        return listDocument(u"root"_s, u"Call"_s, rows);
    }

    // Every machine is listed under the fixed name "AB"; an absent display leaves out Display.
    QString machineList() const
    {
        QList<QList<Leaf>> items;
        for (const Machine& machine : machines)
            items.append(
                {{u"Index"_s, machine.index}, {u"Display"_s, machine.display}, {u"Name"_s, u"AB"_s}});
        return QString::fromUtf8(listDocument(u"List"_s, u"Item"_s, items));
    }

    // None when no machine has that index, which the message page turns into a 404.
    std::optional<QByteArray> messageList(const QString& index) const
    {
        for (const Machine& machine : machines) {
            if (machine.index != index)
                continue;
            QList<QList<Leaf>> rows;
            for (const Message& message : machine.messages)
                rows.append({{u"Index"_s, message.index},
                             {u"Tam"_s, machine.index},
                             {u"Name"_s, message.name},
                             {u"Number"_s, message.number},
                             {u"Date"_s, message.date},
                             {u"Duration"_s, message.duration},
                             {u"Path"_s, message.path},
                             {u"New"_s, message.isNew ? u"1"_s : u"0"_s}});
            return listDocument(u"Root"_s, u"Message"_s, rows);
        }
        return std::nullopt;
    }

    // Applies `change` to the message the arguments name; false when there is none.
    bool onMessage(const FakeRouter::Arguments& arguments,
                   const std::function<void(Machine&, qsizetype)>& change)
    {
        // Indexes are compared as strings, so "01" does not match "1"; only the first matching
        // message changes.
        for (Machine& machine : machines) {
            if (machine.index != arguments.value(u"NewIndex"_s))
                continue;
            for (qsizetype i = 0; i < machine.messages.size(); ++i) {
                if (machine.messages[i].index == arguments.value(u"NewMessageIndex"_s)) {
                    change(machine, i);
                    return true;
                }
            }
        }
        return false;
    }
};

FakeTelephony::FakeTelephony(FakeRouter& router) : m_state(std::make_shared<State>())
{
    // Handlers capture this pointer rather than the object, so they do not depend on the
    // FakeTelephony object's lifetime.
    const std::shared_ptr<State> state = m_state;
    state->origin = u"http://127.0.0.1:"_s + QString::number(router.ports().tr064);
    // Registers a SOAP action that answers its switched-on fault before anything else.
    const auto action = [&router,
                         state](const QString& url, const QString& name,
                                std::function<FakeRouter::SoapAnswer(const FakeRouter::Arguments&)> answer) {
        // The lock is held for the whole answer, so the answer functions and the State helpers
        // they call run under it. The counter rises before the failure check, so faulted calls
        // count too.
        router.onSoap(url, name, [state, name, answer](const FakeRouter::Arguments& arguments) {
            QMutexLocker locker(&state->lock);
            ++state->answered[name];
            if (auto fault = state->failure(name))
                return *fault;
            return answer(arguments);
        });
    };
    // Builds an answer that logs the action with its arguments and returns no leaves; it relies on
    // the wrapper's lock.
    const auto logged = [state](const QString& name) {
        return [state, name](const FakeRouter::Arguments& arguments) {
            state->actions.append({name, arguments});
            return FakeRouter::SoapAnswer{};
        };
    };

    action(onTel, u"GetPhonebookList"_s, [state](const FakeRouter::Arguments&) {
        // With no list the answer has no NewPhonebookList leaf; an empty list gives the ids, e.g.
        // "0,1" for two books.
        if (!state->bookList)
            return FakeRouter::SoapAnswer{};
        QStringList ids;
        for (qsizetype id = 0; id < state->books.size(); ++id)
            ids.append(QString::number(id));
        return FakeRouter::SoapAnswer{
            {{u"NewPhonebookList"_s, state->bookList->isEmpty() ? ids.join(u',') : *state->bookList}}};
    });
    action(onTel, u"GetPhonebook"_s, [state](const FakeRouter::Arguments& arguments) {
        bool ok = false;
        // Non-numeric or out-of-range ids, and books marked to fail, answer fault 713.
        const int id = arguments.value(u"NewPhonebookID"_s).toInt(&ok);
        if (!ok || id < 0 || id >= state->books.size() || state->books[id].fails)
            return FakeRouter::SoapAnswer::fault(u"713"_s);
        // The URL carries the fixed session id 1 and the book id, which the book page reads back
        // as pbid.
        return FakeRouter::SoapAnswer{
            {{u"NewPhonebookURL"_s, state->origin + bookPath + u"?sid=1&pbid="_s + QString::number(id)}}};
    });
    action(onTel, u"GetCallList"_s, [state](const FakeRouter::Arguments&) {
        return FakeRouter::SoapAnswer{{{u"NewCallListURL"_s, state->origin + callListPath + u"?sid=1"_s}}};
    });
    action(voip, u"X_AVM-DE_GetPhonePort"_s, [state](const FakeRouter::Arguments& arguments) {
        // NewIndex is 1-based, so 1 names phones[0]; a missing or non-numeric index reads as 0 and
        // faults.
        const int index = arguments.value(u"NewIndex"_s).toInt();
        if (index < 1 || index > state->phones.size())
            return FakeRouter::SoapAnswer::fault(u"713"_s);
        return FakeRouter::SoapAnswer{{{u"NewX_AVM-DE_PhoneName"_s, state->phones[index - 1]}}};
    });
    // The dial actions change nothing; they only log and answer empty.
    action(voip, u"X_AVM-DE_DialSetConfig"_s, logged(u"X_AVM-DE_DialSetConfig"_s));
    action(voip, u"X_AVM-DE_DialNumber"_s, logged(u"X_AVM-DE_DialNumber"_s));
    action(voip, u"X_AVM-DE_DialHangup"_s, logged(u"X_AVM-DE_DialHangup"_s));
    action(tam, u"GetList"_s, [state](const FakeRouter::Arguments&) {
        return FakeRouter::SoapAnswer{{{u"NewTAMList"_s, state->machineList()}}};
    });
    action(tam, u"GetMessageList"_s, [state](const FakeRouter::Arguments& arguments) {
        const QString index = arguments.value(u"NewIndex"_s);
        // A failing machine answers a fault even though its index matches.
        for (const Machine& machine : std::as_const(state->machines)) {
            if (machine.index == index && !machine.fails)
                return FakeRouter::SoapAnswer{
                    {{u"NewURL"_s, state->origin + messagesPath + u"?sid=1&tam="_s + index}}};
        }
        return FakeRouter::SoapAnswer::fault(u"713"_s);
    });
    action(tam, u"MarkMessage"_s, [state, logged](const FakeRouter::Arguments& arguments) {
        // Marking an unknown message still logs and succeeds, unlike DeleteMessage.
        state->onMessage(arguments, [](Machine& machine, qsizetype i) { machine.messages[i].isNew = false; });
        return logged(u"MarkMessage"_s)(arguments);
    });
    action(tam, u"DeleteMessage"_s, [state, logged](const FakeRouter::Arguments& arguments) {
        if (!state->onMessage(arguments, [](Machine& machine, qsizetype i) { machine.messages.removeAt(i); }))
            return FakeRouter::SoapAnswer::fault(u"713"_s);
        return logged(u"DeleteMessage"_s)(arguments);
    });

    router.onGet(bookPath, [state](const FakeRouter::Request& request) {
        QMutexLocker locker(&state->lock);
        // A missing or non-numeric pbid reads as 0, serving book 0.
        return xmlResponse(state->book(QUrlQuery(request.query).queryItemValue(u"pbid"_s).toInt()));
    });
    router.onGet(callListPath, [state](const FakeRouter::Request&) {
        QMutexLocker locker(&state->lock);
        return xmlResponse(state->callList());
    });
    router.onGet(messagesPath, [state](const FakeRouter::Request& request) {
        QMutexLocker locker(&state->lock);
        const auto list = state->messageList(QUrlQuery(request.query).queryItemValue(u"tam"_s));
        return list ? xmlResponse(*list) : notFound();
    });
    // Recordings: the file is named by "path" on the download page, by "myabfile" on the others.
    const auto recording = [state](Page page, const QString& key) {
        // FullyDecoded turns e.g. %2F back into '/', so the key matches the file as set. Any
        // non-empty sid is accepted; a missing sid or an unknown file answers 404.
        return [state, page, key](const FakeRouter::Request& request) {
            QMutexLocker locker(&state->lock);
            const QUrlQuery query(request.query);
            const QString file = query.queryItemValue(key, QUrl::FullyDecoded);
            const auto bytes = state->recordings.constFind(QString::number(int(page)) + u':' + file);
            if (query.queryItemValue(u"sid"_s).isEmpty() || bytes == state->recordings.cend())
                return notFound();
            return FakeRouter::Response(200, *bytes, "audio/x-wav");
        };
    };
    router.onGet(u"/download.lua"_s, recording(Page::Download, u"path"_s));
    // The same path on the web port is a separate Page, so its recordings are set separately.
    router.onGet(u"/download.lua"_s, recording(Page::WebDownload, u"path"_s), FakeRouter::Port::Web);
    router.onGet(u"/lua/photo.lua"_s, recording(Page::Photo, u"myabfile"_s), FakeRouter::Port::Web);
    router.onGet(u"/cgi-bin/luacgi_notimeout"_s, recording(Page::LuaCgi, u"myabfile"_s),
                 FakeRouter::Port::Web);
}

void FakeTelephony::useSampleData()
{
    // One book with two contacts; the list stays the default empty string, so GetPhonebookList
    // answers "0".
    setBooks({{{{u"Erika Mustermann"_s, {u"+49 30 2345678"_s}}, {u"Max Beispiel"_s, {u"0170 5550123"_s}}}}});
    // Calls of types 1, 2 and 3 with no names and the default date and duration.
    setCalls({{u"1"_s, u"030 2345678"_s, u"555123"_s},
              {u"2"_s, u"0221 9876543"_s, u"555123"_s},
              {u"3"_s, u"555123"_s, u"0170 5550123"_s}});
    setPhones({u"Wohnzimmer"_s, u"Büro"_s});
    // Message 0 has no name; its path names the file registered below on the Download page.
    Message message{u"0"_s, std::nullopt, u"030 2345678"_s};
    message.path = u"/download.lua?path=/data/tam/rec/rec.0.000"_s;
    setMachines({{u"0"_s, u"1"_s, {message}}});
    setRecording(Page::Download, u"/data/tam/rec/rec.0.000"_s, wav(2000));
}

// Replaces all books at once; ids follow list positions.
void FakeTelephony::setBooks(const QList<Book>& books, std::optional<QString> list)
{
    QMutexLocker locker(&m_state->lock);
    m_state->books = books;
    m_state->bookList = std::move(list);
}

void FakeTelephony::setCalls(const QList<Call>& calls)
{
    QMutexLocker locker(&m_state->lock);
    m_state->calls = calls;
}

void FakeTelephony::setPhones(const QStringList& names)
{
    QMutexLocker locker(&m_state->lock);
    m_state->phones = names;
}

void FakeTelephony::setMachines(const QList<Machine>& machines)
{
    QMutexLocker locker(&m_state->lock);
    m_state->machines = machines;
}

// Returns a copy, so tests see the marks and deletions made by the SOAP actions.
QList<FakeTelephony::Machine> FakeTelephony::machines() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->machines;
}

void FakeTelephony::setRecording(Page page, const QString& file, const QByteArray& bytes)
{
    QMutexLocker locker(&m_state->lock);
    m_state->recordings.insert(QString::number(int(page)) + u':' + file, bytes);
}

void FakeTelephony::clearRecordings()
{
    QMutexLocker locker(&m_state->lock);
    m_state->recordings.clear();
}

void FakeTelephony::failAction(const QString& action, const QString& code)
{
    QMutexLocker locker(&m_state->lock);
    m_state->failing.insert(action, code);
}

void FakeTelephony::clearFailures()
{
    QMutexLocker locker(&m_state->lock);
    m_state->failing.clear();
}

int FakeTelephony::answered(const QString& action) const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->answered.value(action);
}

QList<FakeTelephony::Action> FakeTelephony::actions() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->actions;
}

// Writes the 44-byte header, then the samples: 2000 ms give 16000 samples, 32000 data bytes and a
// RIFF size of 32036.
QByteArray FakeTelephony::wav(int milliseconds)
{
    constexpr quint32 rate = 8000;
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte fmt chunk: format 1 (PCM), one channel, the rate, byte rate rate*2, block align 2,
    // 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(2000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
    return bytes;
}
