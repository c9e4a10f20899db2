#include "ui/tabs/TAMRow.h"

#include "model/Caller.h"
#include "model/FritzModel.h"
#include "model/PhoneNumber.h"
#include "model/RouterText.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/CallRow.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/TwoLines.h"

#include <QHBoxLayout>
#include <tuple>

using namespace Qt::StringLiterals;

TAMRow::TAMRow(FritzModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_play(new SymbolButton(u"play.circle.fill"_s)), m_lines(new TwoLines),
      m_caller(m_lines->title()), m_when(m_lines->detail()), m_callBack(new SymbolButton(u"phone"_s)),
      m_delete(new SymbolButton(u"trash"_s))
{
    // Borderless, the play symbol as large as a title-3 line.
    for (auto [button, size, tone] :
         {std::tuple(m_play, 20, Look::Tone::Accent), std::tuple(m_callBack, 14, Look::Tone::Accent),
          std::tuple(m_delete, 14, Look::Tone::Secondary)}) {
        button->setFlat(true);
        button->setIconSize(QSize(DesignSize::scaled(size), DesignSize::scaled(size)));
        button->setTone(tone);
    }
    m_play->setObjectName(u"play"_s);
    m_caller->setObjectName(u"caller"_s);
    m_when->setObjectName(u"when"_s);
    m_callBack->setObjectName(u"callBack"_s);
    Accessibility::setHelp(m_callBack, u"Zurückrufen"_s);
    m_delete->setObjectName(u"delete"_s);
    Accessibility::setHelp(m_delete, u"Löschen"_s);

    // The text begins where the call rows' text does.
    m_play->setFixedWidth(DesignSize::scaled(CallRow::symbolFrame));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DesignSize::scaled(CallRow::spacing));
    row->addWidget(m_play);
    row->addLayout(m_lines, 1);
    // The text's ink may reach past the row: the list lays the row out without it.
    setContentsMargins(m_lines->overhang());
    row->addWidget(m_callBack);
    row->addWidget(m_delete);

    // The message as shown when clicked: a later refresh may already show another one.
    connect(m_play, &SymbolButton::clicked, this, [this] { m_model.playTAM(TAMMessage(m_message)); });
    connect(m_callBack, &SymbolButton::clicked, this, [this] { m_model.dial(QString(m_message.number)); });
    connect(m_delete, &SymbolButton::clicked, this, [this] { m_model.deleteTAM(TAMMessage(m_message)); });
}

QString TAMRow::when(const TAMMessage& message)
{
    return RouterText::oneLine(message.date) + u" · "_s + RouterText::oneLine(message.duration) + u" Min"_s;
}

void TAMRow::setMessage(const TAMMessage& message, bool playing)
{
    m_message = message;
    m_play->setSymbol(playing ? u"stop.circle.fill"_s : u"play.circle.fill"_s);
    m_play->setTone(message.isNew ? Look::Tone::Red : Look::Tone::Accent);
    m_caller->setText(Caller::text(message.name, message.number));
    if (m_caller->font().weight() != (message.isNew ? QFont::DemiBold : QFont::Normal)) {
        m_caller->setWeight(message.isNew ? QFont::DemiBold : QFont::Normal);
        setContentsMargins(m_lines->overhang());
    }
    m_when->setText(when(message));
    m_play->setAccessibleName(playing ? u"Stoppen"_s : u"Abspielen"_s);
    // Which message the buttons act on, for a screen reader that reads the buttons alone; what
    // colour and weight show, in words.
    const QString which =
        m_caller->text() + u", "_s + m_when->text() + (message.isNew ? u", neu"_s : QString());
    for (SymbolButton* button : {m_play, m_callBack, m_delete})
        button->setAccessibleDescription(which);
    m_callBack->setVisible(!PhoneNumber::dialable(message.number).isEmpty());
}
