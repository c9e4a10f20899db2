/*
 * Shows one WLAN's join code, name and password, or an error, or a spinner while no answer has
 * come. The id stored by the network tab picks the WLAN. A load runs on show or on a change of
 * that setting, but only when the id differs from the one last loaded. load is a coroutine with a
 * counter, so only the answer of the latest load is shown. showState renders whichever of result
 * or error is present.
 */
#include "ui/windows/QRWindow.h"

#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/WLANRow.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/WrappedText.h"
#include "ui/windows/QRCodeView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Sizes of the design, grown with the desktop's font.
constexpr int windowWidth = 340;
constexpr int padding = 24;

int contentWidth()
{
    return DesignSize::scaled(windowWidth) - 2 * DesignSize::scaled(padding);
}
// Twelve bullets stand for the password while it is hidden, whatever its length.
const auto hidden = QString(12, QChar(0x2022));
} // namespace

QRWindow::QRWindow(FritzModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_code(new QWidget), m_ssid(new ElidedText(Look::TextStyle::Title2)),
      m_image(new QRCodeView), m_passwordRow(new QWidget), m_password(new WrappedText),
      m_reveal(new SymbolButton({})), m_failure(new QWidget),
      m_errorText(new Text(Look::TextStyle::Body, Look::Tone::Orange)), m_spinner(new Spinner)
{
    setWindowTitle(u"WLAN-Zugang"_s);
    m_ssid->setObjectName(u"ssid"_s);
    m_ssid->setWeight(QFont::Bold);
    m_ssid->setAlignment(Qt::AlignCenter);
    // However long the name and key the router sends, the window keeps its width.
    m_ssid->setMaximumWidth(contentWidth());
    m_image->setObjectName(u"code"_s);
    auto* caption = new Text(u"Mit der Handy-Kamera scannen, um sich zu verbinden."_s,
                             Look::TextStyle::Callout, Look::Tone::Secondary);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    m_password->setObjectName(u"password"_s);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A fixed-width system font, set to the pixel size of the body text style.
    fixed.setPixelSize(QFontInfo(Look::font(Look::TextStyle::Body)).pixelSize());
    m_password->setFont(fixed);
    m_reveal->setObjectName(u"reveal"_s);
    m_reveal->setSmall();
    m_passwordRow->setObjectName(u"passwordRow"_s);
    m_passwordRow->setMaximumWidth(contentWidth());
    auto* passwordLine = new QHBoxLayout(m_passwordRow);
    passwordLine->setContentsMargins(0, 0, 0, 0);
    passwordLine->addWidget(m_password, 0, Qt::AlignVCenter);
    passwordLine->addWidget(m_reveal);

    m_code->setObjectName(u"result"_s);
    auto* code = new QVBoxLayout(m_code);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(14);
    code->addWidget(m_ssid, 0, Qt::AlignHCenter);
    code->addWidget(m_image, 0, Qt::AlignHCenter);
    code->addWidget(caption);
    code->addWidget(m_passwordRow, 0, Qt::AlignHCenter);

    m_failure->setObjectName(u"failure"_s);
    m_errorText->setObjectName(u"error"_s);
    m_errorText->setWordWrap(true);
    auto* failure = new QHBoxLayout(m_failure);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->addStretch(1);
    failure->addWidget(
        new SymbolView(u"exclamationmark.triangle"_s, Look::Tone::Orange, DesignSize::scaled(16)));
    failure->addWidget(m_errorText);
    failure->addStretch(1);

    m_spinner->setObjectName(u"spinner"_s);
    // All three states take at least the content width, so switching between them keeps the
    // window's width.
    for (QWidget* state : {m_code, m_failure})
        state->setMinimumWidth(contentWidth());
    auto* column = new QVBoxLayout(this);
    const int margin = DesignSize::scaled(padding);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(14);
    // The window takes the size of its visible contents, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(m_code);
    column->addWidget(m_failure);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_spinner->setMinimumWidth(contentWidth());

    connect(m_reveal, &SymbolButton::clicked, this, [this] {
        m_showPW = !m_showPW;
        showState();
    });
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        // This reloads only while the window is visible; a hidden window catches up in showEvent.
        if (key == WLANRow::qrKey && isVisible())
            loadIfAsked();
    });
    showState();
}

std::optional<WLANInfo> QRWindow::choose(const QList<WLANInfo>& wlans, int stored)
{
    // The stored id wins. Without a match, for example the default 0 when no WLAN has that id, the
    // first guest WLAN is taken, else none.
    for (const WLANInfo& wlan : wlans)
        if (wlan.id == stored)
            return wlan;
    for (const WLANInfo& wlan : wlans)
        if (wlan.isGuest)
            return wlan;
    return std::nullopt;
}

int QRWindow::stored()
{
    return Settings::shared().value(WLANRow::qrKey, 0).toInt();
}

void QRWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadIfAsked();
}

void QRWindow::loadIfAsked()
{
    // m_loaded starts empty, so the first show always loads. A failed load counts as loaded too,
    // so only a changed stored id loads again.
    if (m_loaded != stored())
        load();
}

QCoro::Task<> QRWindow::load()
{
    const int id = stored();
    // Set before waiting, so a show or a settings signal during the wait does not start the same
    // load again.
    m_loaded = id;
    const quint64 number = ++m_loads;
    const std::optional<WLANInfo> wlan = choose(m_model.wlans(), id);
    if (!wlan) {
        fail(u"Kein WLAN gefunden"_s);
        co_return;
    }
    // The window can be destroyed while the coroutine waits; the QPointer is null then, and no
    // member is touched.
    QPointer<QRWindow> self(this);
    auto answer = co_await m_model.wlanQR(*wlan);
    // A load for a WLAN the user has since turned away from must not replace the newer one.
    if (!self || number != m_loads)
        co_return;
    if (!answer) {
        fail(answer.error().message());
        co_return;
    }
    // A new code clears any earlier error and starts with the password hidden.
    m_result = std::move(*answer);
    m_error.reset();
    m_showPW = false;
    showState();
}

void QRWindow::fail(const QString& error)
{
    // The earlier code belongs to another WLAN than the one asked for: it goes.
    m_result.reset();
    m_showPW = false;
    m_error = error;
    showState();
}

void QRWindow::showState()
{
    if (m_result) {
        m_ssid->setText(RouterText::oneLine(m_result->ssid));
        m_image->setCode(m_result->image);
        m_password->setText(m_showPW ? m_result->password : hidden);
        // The bullets are nothing to select or copy: the text is a stop for Tab while the key shows.
        m_password->setFocusPolicy(m_showPW ? Qt::StrongFocus : Qt::NoFocus);
        m_reveal->setText(m_showPW ? u"Verbergen"_s : u"Kennwort zeigen"_s);
        // A WLAN without a password shows no password row.
        m_passwordRow->setVisible(!m_result->password.isEmpty());
    } else if (m_error) {
        m_errorText->setText(*m_error);
        // One line while it fits, else wrapped at the window's width.
        const int line = m_errorText->fontMetrics().horizontalAdvance(*m_error) + 1;
        m_errorText->setMinimumWidth(std::min(line, contentWidth() - 32));
    }
    m_code->setVisible(m_result.has_value());
    // With neither result nor error, no answer has come yet, and only the spinner shows.
    m_failure->setVisible(!m_result && m_error);
    m_spinner->setVisible(!m_result && !m_error);
}
