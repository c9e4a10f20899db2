/*
 * Fills the call pop-up's content from the model's active call and keeps it in step: refresh
 * rebuilds the texts, the badge and the buttons whenever the call changes, and updatePulse starts
 * or stops the badge's pulse. The pulse animation only asks for repaints, and paintEvent draws the
 * tinted disc at the size pulseCircle works out from the animation's current value. The show and
 * hide events re-run updatePulse, so the circle pulses only while the view is visible and its call
 * is ringing.
 */
#include "ui/popup/CallPopupView.h"

#include "model/CallPopupController.h"
#include "model/FritzModel.h"
#include "model/PhoneNumber.h"
#include "model/RouterText.h"
#include "ui/desktop/Clipboard.h"
#include "ui/look/DesignSize.h"
#include "ui/popup/Avatar.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/TextColumn.h"
#include "ui/widgets/ViewRefresh.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGridLayout>
#include <QLocale>
#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {
// Sizes of the design, grown with the desktop's font.
constexpr int panelWidth = 340;
constexpr int padding = 16;
constexpr int circle = 54;
constexpr double pulseScale = 1.15;
constexpr int buttonSymbol = 14;

// Makes one of the small symbol buttons in the right-hand column, sized from the design and given
// its accessible help text.
SymbolButton* symbolButton(const QString& name, const QString& symbol, Look::Tone tone, const QString& help)
{
    auto* button = new SymbolButton(symbol);
    button->setObjectName(name);
    button->setFlat(true);
    button->setSmall();
    button->setIconSize(QSize(DesignSize::scaled(buttonSymbol), DesignSize::scaled(buttonSymbol)));
    button->setTone(tone);
    // The panel never takes the keyboard focus from the application the user works in.
    button->setFocusPolicy(Qt::NoFocus);
    Accessibility::setHelp(button, help);
    return button;
}
} // namespace

// The avatar and the state symbol share one grid cell in the badge; refresh shows exactly one of
// them.
CallPopupView::CallPopupView(FritzModel& m, QWidget* parent)
    : Backdrop(16, parent), m_model(m), m_badge(new QWidget), m_avatar(new Avatar(DesignSize::scaled(48))),
      m_symbol(new SymbolView({}, Look::Tone::Green, DesignSize::scaled(22))),
      m_status(new Text(Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_name(new ElidedText(Look::TextStyle::Title3)),
      m_detail(new ElidedText(Look::TextStyle::Callout, Look::Tone::Secondary)),
      m_own(new ElidedText(Look::TextStyle::Caption, Look::Tone::Tertiary)),
      m_close(symbolButton(u"close"_s, u"xmark"_s, Look::Tone::Secondary, {})),
      m_callBack(symbolButton(u"callBack"_s, u"phone.fill"_s, Look::Tone::Green, u"Zurückrufen"_s)),
      m_copy(symbolButton(u"copy"_s, u"doc.on.doc"_s, Look::Tone::Secondary, u"Nummer kopieren"_s)),
      m_pulse(new QVariantAnimation(this))
{
    setFixedWidth(DesignSize::scaled(panelWidth));
    m_badge->setFixedSize(DesignSize::scaled(circle), DesignSize::scaled(circle));
    auto* badge = new QGridLayout(m_badge);
    badge->setContentsMargins(0, 0, 0, 0);
    badge->addWidget(m_avatar, 0, 0, Qt::AlignCenter);
    badge->addWidget(m_symbol, 0, 0, Qt::AlignCenter);

    m_status->setObjectName(u"status"_s);
    m_status->setWeight(QFont::Medium);
    m_name->setObjectName(u"name"_s);
    m_name->setWeight(QFont::Bold);
    m_detail->setObjectName(u"detail"_s);
    m_own->setObjectName(u"own"_s);
    auto* lines = new TextColumn;
    lines->setSpacing(3);
    for (Text* line : {m_status, m_name, m_detail, m_own})
        lines->addLine(line);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_close, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_callBack, 0, Qt::AlignHCenter);
    buttons->addWidget(m_copy, 0, Qt::AlignHCenter);
    m_close->setAccessibleName(u"Schließen"_s);
    // Closing only asks the model to dismiss the pop-up; the panel follows that request.
    connect(m_close, &SymbolButton::clicked, this, [this] { m_model.dismissPopup(); });
    connect(m_callBack, &SymbolButton::clicked, this, [this] {
        // Clicks are ignored until a call has been shown.
        if (!m_call)
            return;
        m_model.dial(m_call->number);
        m_model.dismissPopup();
    });
    connect(m_copy, &SymbolButton::clicked, this, [this] {
        if (m_call)
            Clipboard::copyPlainText(m_call->number);
    });

    auto* row = new QHBoxLayout(this);
    const int margin = DesignSize::scaled(padding);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(14);
    row->addWidget(m_badge);
    row->addLayout(lines, 1);
    row->addLayout(buttons);

    // Back and forth, easing in and out 0.7 s each way.
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(2.0);
    m_pulse->setDuration(1400);
    m_pulse->setLoopCount(-1);
    // Only the circle's area is repainted on each animation step, not the whole view.
    connect(m_pulse, &QVariantAnimation::valueChanged, this,
            [this] { update(pulseCircle().toAlignedRect()); });

    // Hooks refresh to the model's liveCallsChanged signal; the direct call below fills the view
    // before any signal arrives.
    auto* follower = new ViewRefresh(this, [this] { refresh(); });
    follower->follow(&m, &FritzModel::liveCallsChanged);
    refresh();
}

// A connected call shows the local time it was connected, or its start time when none is recorded,
// in the German short time format.
QString CallPopupView::phaseText(const LiveCall& call)
{
    using Kind = LiveCall::Phase::Kind;
    switch (call.phase.kind) {
    case Kind::Ringing:
        return u"Eingehender Anruf"_s;
    case Kind::Dialing:
        return u"Ausgehender Anruf"_s;
    case Kind::Connected: {
        const QDateTime since = call.connectedAt.value_or(call.start).toLocalTime();
        return u"Verbunden seit "_s +
               QLocale(QLocale::German, QLocale::Germany).toString(since.time(), QLocale::ShortFormat);
    }
    case Kind::Ended:
        return call.phase.missed ? u"Verpasster Anruf"_s : u"Anruf beendet"_s;
    }
    // Reached only for a kind outside the cases above.
    return {};
}

// Gives green with no call and for every phase but Ended.
Look::Tone CallPopupView::stateTone(const std::optional<LiveCall>& call)
{
    if (!call || call->phase.kind != LiveCall::Phase::Kind::Ended)
        return Look::Tone::Green;
    return call->phase.missed ? Look::Tone::Red : Look::Tone::Gray;
}

QString CallPopupView::stateSymbol(const std::optional<LiveCall>& call)
{
    if (!call)
        return u"phone"_s;
    using Kind = LiveCall::Phase::Kind;
    switch (call->phase.kind) {
    case Kind::Ringing:
        return u"phone.arrow.down.left.fill"_s;
    case Kind::Dialing:
        return u"phone.arrow.up.right.fill"_s;
    case Kind::Connected:
        return u"phone.fill"_s;
    case Kind::Ended:
        return call->phase.missed ? u"phone.down.fill"_s : u"phone.down"_s;
    }
    return u"phone"_s;
}

bool CallPopupView::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

// Returns early when the call has not changed. m_filled makes the first run fill the view even
// when there is no call and m_call is still empty.
void CallPopupView::refresh()
{
    const std::optional<LiveCall> call = m_model.activeCall();
    if (m_filled && call == m_call)
        return;
    // The last call leaves the list just before the pop-up fades out: it shows the call until
    // it is gone, never an empty panel.
    if (!call && m_call && isVisible())
        return;
    m_filled = true;
    m_call = call;
    const Look::Tone tone = stateTone(call);
    // A photo shows the avatar; otherwise the state symbol stands in its place.
    const bool photo = call && call->image;
    if (call)
        m_avatar->setCall(*call);
    m_avatar->setVisible(photo);
    m_symbol->setVisible(!photo);
    m_symbol->setSymbol(stateSymbol(call));
    m_symbol->setTone(tone);
    // The disc's colour follows the state tone, so its area is repainted.
    update(pulseCircle().toAlignedRect());

    m_status->setText(call ? phaseText(*call) : QString());
    m_name->setText(call ? RouterText::oneLine(call->displayName()) : QString());
    QStringList details;
    // The number is added only when the call has a name.
    if (call && call->name)
        details << RouterText::oneLine(call->number);
    if (call && call->location)
        details << *call->location;
    // Dropping empty parts keeps the separator from dangling: a number with an empty location
    // gives just the number.
    details.removeAll(QString());
    m_detail->setText(details.join(u" · "_s));
    m_detail->setVisible(!m_detail->text().isEmpty());
    const bool own = call && !call->ownNumber.isEmpty();
    if (own)
        m_own->setText((call->direction == LiveCall::Direction::Incoming ? u"an "_s : u"von "_s) +
                       RouterText::oneLine(call->ownNumber));
    m_own->setVisible(own);

    // The call-back button appears only for a call that ended as missed (ended(true)) and whose
    // number gives a dialable form; copying needs just a non-empty number.
    const bool number = call && !call->number.isEmpty();
    m_callBack->setVisible(number && call->phase == LiveCall::Phase::ended(true) &&
                           !PhoneNumber::dialable(call->number).isEmpty());
    m_copy->setVisible(number);
    updatePulse();
}

void CallPopupView::updatePulse()
{
    // Runs the pulse only while visible and ringing; on stopping, the circle's area is repainted
    // at rest size.
    const bool ringing = m_call && m_call->phase == LiveCall::Phase::ringing();
    if (ringing && isVisible()) {
        if (!isPulsing())
            m_pulse->start();
    } else if (isPulsing()) {
        m_pulse->stop();
        update(pulseCircle().toAlignedRect());
    }
}

QRectF CallPopupView::pulseCircle() const
{
    // The circle may grow past the badge's frame into the padding, as only it pulses.
    double scale = 1;
    if (isPulsing()) {
        const double phase = m_pulse->currentValue().toDouble();
        scale += (pulseScale - 1) *
                 QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(phase <= 1 ? phase : 2 - phase);
    }
    // The diameter scales the badge's width around the badge's centre in view coordinates.
    const double diameter = m_badge->width() * scale;
    const QPointF centre = QRectF(m_badge->geometry()).center();
    return {centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter};
}

void CallPopupView::paintEvent(QPaintEvent* event)
{
    // The disc is painted after the backdrop and before the child widgets, which lie over it; at
    // alpha 0.18 it tints the badge's area.
    Backdrop::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = Look::color(stateTone(m_call), palette());
    disc.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(pulseCircle());
    // The rim: white at 0.12, 1 wide, inside the rounded outline.
    QPen rim(QColor::fromRgbF(1, 1, 1, 0.12f), 1);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half a pixel puts the 1-wide rim on pixel centres so it stays sharp; the radius
    // shrinks by the same amount to follow the outline.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius() - 0.5,
                            cornerRadius() - 0.5);
}

void CallPopupView::showEvent(QShowEvent* event)
{
    Backdrop::showEvent(event);
    updatePulse();
}

void CallPopupView::hideEvent(QHideEvent* event)
{
    Backdrop::hideEvent(event);
    refresh();
    updatePulse();
}
