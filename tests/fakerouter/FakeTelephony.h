#pragma once

// The fake router's telephone system: phone books, the call list, phone ports, click-to-dial,
// answering machines with their message lists and recordings. Registers its routes on a
// FakeRouter; the tests change its contents at any time, also while the router answers.

#include "fakerouter/FakeRouter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class FakeTelephony
{
public:
    struct Contact
    {
        std::optional<QString> name{}; // none: the contact has no realName
        QStringList numbers{};
    };
    struct Book
    {
        QList<Contact> contacts{};
        bool fails = false; // GetPhonebook answers a fault for this book
    };
    struct Call
    {
        std::optional<QString> type{};
        QString caller{};
        QString called{};
        std::optional<QString> name{};
        QString date = QStringLiteral("16.12.26 10:15");
        QString duration = QStringLiteral("0:01");
    };
    struct Message
    {
        QString index{};
        std::optional<QString> name{};
        QString number{};
        QString date = QStringLiteral("16.12.26 09:30");
        QString duration = QStringLiteral("1");
        QString path{};
        bool isNew = true;
    };
    struct Machine
    {
        QString index{};
        std::optional<QString> display = QStringLiteral("1");
        QList<Message> messages{};
        bool fails = false; // GetMessageList answers a fault for this machine
    };
    // The router's download pages that hand out recordings.
    enum class Page { Download, WebDownload, Photo, LuaCgi };
    struct Action
    {
        QString name{};
        FakeRouter::Arguments arguments{};
    };

    // Call after `router.start()`: the router names its documents by its own address.
    explicit FakeTelephony(FakeRouter& router);

    // Books get the ids 0, 1, ...; the router lists them as `list`, or as their ids when `list`
    // is empty, or names no list at all when `list` is none.
    void setBooks(const QList<Book>& books, std::optional<QString> list = QStringLiteral(""));
    void setCalls(const QList<Call>& calls);
    void setPhones(const QStringList& names);
    void setMachines(const QList<Machine>& machines);
    QList<Machine> machines() const;
    // A few contacts, calls, phones and one message with its recording, for trying the program.
    void useSampleData();

    // Bytes one download page serves for `file`, its "path" or "myabfile" query value.
    // Without a session id, or for other files, the pages answer 404.
    void setRecording(Page page, const QString& file, const QByteArray& bytes);
    void clearRecordings();
    // Every call of the named SOAP action answers this UPnP fault.
    void failAction(const QString& action, const QString& code = QStringLiteral("501"));
    void clearFailures();
    // How often the named SOAP action has been answered, faults included.
    int answered(const QString& action) const;

    // The dial, hang-up, mark and delete actions received, in order.
    QList<Action> actions() const;

    // A real PCM WAV file of the given length: a quiet tone at 8 kHz, mono, 16 bit.
    static QByteArray wav(int milliseconds);

    static const QString callListPath;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
