#pragma once

#include <QList>
#include <QWidget>

class CallListModel;
class FritzModel;
class QLineEdit;
class RowList;
class SymbolButton;
class TAMRow;
class Text;
class ToggleSwitch;

// The "Telefon" tab: click-to-dial with the do-not-disturb switch, the newest messages of the
// answering machine and the recent calls.
class PhoneTab : public QWidget
{
    Q_OBJECT
public:
    explicit PhoneTab(FritzModel& model, QWidget* parent = nullptr);

    // How many messages the tab lists at most.
    static constexpr int shownMessages = 5;
    // The height of the call list for `count` calls: it scrolls beyond 220.
    static int callListHeight(qsizetype count);

private:
    QWidget* dialer();
    QWidget* messages();
    QWidget* calls();
    void refresh();

    FritzModel& m_model;
    QLineEdit* m_number;
    SymbolButton* m_dial;
    ToggleSwitch* m_dnd;
    Text* m_noMessages;
    QList<TAMRow*> m_messageRows;
    Text* m_noCalls;
    CallListModel* m_calls;
    RowList* m_callList;
};
