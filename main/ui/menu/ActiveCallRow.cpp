/*
 * Shows the model's active call as a green-tinted strip. refresh is handed to a ViewRefresh that
 * follows liveCallsChanged. refresh compares the model's active call with the one last shown and
 * refills the avatar, name, status and hang-up button only when they differ. Without a call the
 * row hides itself.
 */
#include "ui/menu/ActiveCallRow.h"

#include "model/FritzModel.h"
#include "model/RouterText.h"
#include "ui/look/DesignSize.h"
#include "ui/popup/Avatar.h"
#include "ui/popup/CallPopupView.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/TextColumn.h"
#include "ui/widgets/ViewRefresh.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

ActiveCallRow::ActiveCallRow(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_avatar(new Avatar(DesignSize::scaled(32))), m_name(new ElidedText),
      m_status(new ElidedText(Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_hangup(new SymbolButton({}, u"Auflegen"_s))
{
    m_name->setObjectName(u"name"_s);
    m_name->setWeight(QFont::Bold);
    m_status->setObjectName(u"status"_s);
    m_hangup->setObjectName(u"hangup"_s);
    m_hangup->setSmall();
    // The button is shown only for an outgoing call that is dialing or connected; see refresh.
    connect(m_hangup, &SymbolButton::clicked, this, [this] { m_model.hangup(); });

    auto* lines = new TextColumn;
    lines->setSpacing(2);
    lines->addLine(m_name);
    lines->addLine(m_status);
    auto* row = new QHBoxLayout(this);
    const int padding = DesignSize::scaled(8);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(m_avatar);
    row->addLayout(lines, 1);
    row->addWidget(m_hangup);

    auto* follower = new ViewRefresh(this, [this] { refresh(); });
    // It hides itself without a call, and must notice the next one.
    follower->setRunsWhileHidden(true);
    follower->follow(&m, &FritzModel::liveCallsChanged);
    refresh();
}

void ActiveCallRow::refresh()
{
    const std::optional<LiveCall> call = m_model.activeCall();
    // m_filled lets the first refresh through even without a call, so a row built while no call is
    // active still hides itself.
    if (m_filled && call == m_call)
        return;
    m_filled = true;
    m_call = call;
    if (!call) {
        hide();
        return;
    }
    // Without a parent, showing would open a window of its own; a layout shows it.
    if (parentWidget())
        show();
    m_avatar->setCall(*call);
    m_name->setText(RouterText::oneLine(call->displayName()));
    // The phase text, followed by the call's location after a middle dot when it is known and not
    // empty.
    QString status = CallPopupView::phaseText(*call);
    if (call->location && !call->location->isEmpty())
        status += u" · "_s + *call->location;
    m_status->setText(status);
    using Kind = LiveCall::Phase::Kind;
    // An incoming call, or an outgoing one in any other phase, gets no hang-up button.
    m_hangup->setVisible(call->direction == LiveCall::Direction::Outgoing &&
                         (call->phase.kind == Kind::Dialing || call->phase.kind == Kind::Connected));
}

void ActiveCallRow::paintEvent(QPaintEvent*)
{
    // Green at 12 percent opacity fills the whole widget, with corners rounded by 8 pixels.
    QColor tint = Look::color(Look::Tone::Green, palette());
    tint.setAlphaF(0.12f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}
