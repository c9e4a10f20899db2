/*
 * Builds the phone tab: the dialer with the do-not-disturb switch, the answering machine's
 * messages and the recent calls. A fixed pool of shownMessages message rows is created once, and
 * refresh() fills as many as there are messages and hides the rest. The calls go into a
 * CallListModel shown by a RowList with a CallRow delegate, sized by callListHeight(). refresh()
 * runs at construction, on tamChanged and callListChanged, and when the setting under dndKey
 * changes, so the switch follows changes made outside this tab.
 */
#include "ui/tabs/PhoneTab.h"

#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/CallListModel.h"
#include "ui/tabs/CallRow.h"
#include "ui/tabs/TAMRow.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/Overhang.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/ViewRefresh.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The settings key that the change handler compares against.
const auto dndKey = u"dndManual"_s;
}

PhoneTab::PhoneTab(FritzModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_number(new QLineEdit), m_dial(new SymbolButton(u"phone.fill"_s)),
      m_dnd(new ToggleSwitch),
      m_noMessages(new Text(u"Keine Nachrichten"_s, Look::TextStyle::Callout, Look::Tone::Secondary)),
      m_noCalls(new Text(u"Keine Anrufe"_s, Look::TextStyle::Callout, Look::Tone::Secondary)),
      m_calls(new CallListModel(this)), m_callList(new RowList)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(dialer());
    column->addWidget(messages());
    column->addWidget(calls());
    column->addStretch(1);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::tamChanged);
    refresher->follow(&m_model, &FritzModel::callListChanged);
    connect(&Settings::shared(), &Settings::changed, refresher, [refresher](const QString& key) {
        if (key == dndKey)
            refresher->schedule();
    });
    refresh();
}

int PhoneTab::callListHeight(qsizetype count)
{
    // The list grows by CallRow::pitch() per call up to the scaled 220, so no calls give a height
    // of 0. The min is taken before the cast, so the value fits an int.
    return int(std::min<qsizetype>(count * CallRow::pitch(), DesignSize::scaled(220)));
}

QWidget* PhoneTab::dialer()
{
    auto* section = new Section2(u"Wählhilfe"_s);
    m_number->setObjectName(u"number"_s);
    m_number->setPlaceholderText(u"Nummer"_s);
    m_number->setAccessibleName(u"Nummer"_s);
    m_dial->setObjectName(u"dial"_s);
    // Disabled until the number field has text, as the textChanged handler below keeps it.
    m_dial->setEnabled(false);
    m_dial->setAccessibleName(u"Anrufen"_s);
    auto* line = new QHBoxLayout;
    line->addWidget(m_number, 1);
    line->addWidget(m_dial);
    section->content()->addLayout(line);
    // The text exactly as typed: the model keeps the characters it can dial.
    connect(m_number, &QLineEdit::returnPressed, this, [this] { m_model.dial(m_number->text()); });
    // The button and Return both dial the same text.
    connect(m_dial, &SymbolButton::clicked, this, [this] { m_model.dial(m_number->text()); });
    connect(m_number, &QLineEdit::textChanged, m_dial,
            [this](const QString& text) { m_dial->setEnabled(!text.isEmpty()); });

    m_dnd->setObjectName(u"dnd"_s);
    m_dnd->setAccessibleName(u"Nicht stören"_s);
    m_dnd->setOn(m_model.dndManual());
    // The switch only requests a change. Reading the state back from the model makes the switch
    // show what the model actually kept.
    connect(m_dnd, &ToggleSwitch::switchRequested, this, [this](bool on) {
        m_model.setDndManual(on);
        m_dnd->setOn(m_model.dndManual());
    });
    auto* dnd = new QHBoxLayout;
    dnd->setSpacing(6);
    dnd->addWidget(new SymbolView(u"moon"_s, Look::Tone::Primary, DesignSize::scaled(13)));
    dnd->addWidget(new Text(u"Nicht stören"_s, Look::TextStyle::Callout));
    dnd->addSpacing(4);
    dnd->addWidget(m_dnd);
    dnd->addStretch(1);
    section->content()->addLayout(dnd);
    return section;
}

QWidget* PhoneTab::messages()
{
    auto* section = new Section2(u"Anrufbeantworter"_s);
    m_noMessages->setObjectName(u"noMessages"_s);
    section->addWidget(m_noMessages);
    // The rows are created hidden; refresh() decides how many show.
    for (int i = 0; i < shownMessages; ++i) {
        auto* row = new TAMRow(m_model);
        row->setObjectName(u"message"_s + QString::number(i));
        row->hide();
        m_messageRows.append(row);
        Overhang::addWidget(section->content(), row);
    }
    return section;
}

QWidget* PhoneTab::calls()
{
    auto* section = new Section2(u"Letzte Anrufe"_s);
    m_noCalls->setObjectName(u"noCalls"_s);
    m_callList->setObjectName(u"calls"_s);
    m_callList->setAccessibleName(u"Letzte Anrufe"_s);
    m_callList->setModel(m_calls);
    m_callList->setRowDelegate(new CallRow(m_model));
    section->addWidget(m_noCalls);
    Overhang::addWidget(section->content(), m_callList, m_callList->ringReach());
    return section;
}

void PhoneTab::refresh()
{
    m_dnd->setOn(m_model.dndManual());

    const auto& messages = m_model.tamMessages();
    m_noMessages->setVisible(messages.isEmpty());
    for (int i = 0; i < shownMessages; ++i) {
        TAMRow* row = m_messageRows[i];
        // A row is marked as playing when the model's playing id equals its message's id.
        if (i < messages.size())
            row->setMessage(messages[i], m_model.playingID() == messages[i].id());
        // Messages beyond shownMessages are not shown, and unused rows are hidden.
        row->setVisible(i < messages.size());
    }

    const auto& calls = m_model.recentCalls();
    m_noCalls->setVisible(calls.isEmpty());
    m_calls->setCalls(calls);
    // The height follows the call count, and an empty list is hidden in favour of "Keine Anrufe".
    m_callList->setRowsHeight(callListHeight(calls.size()));
    m_callList->setVisible(!calls.isEmpty());
}
