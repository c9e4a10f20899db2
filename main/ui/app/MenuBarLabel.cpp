#include "ui/app/MenuBarLabel.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/look/Look.h"
#include "ui/look/Symbols.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A tray that squeezes icons into squares asks for these sizes; the X11 tray's own window
// starts at 22, the size most trays give their icons.
constexpr int squareSizes[] = {16, 22, 32, 48};
constexpr int embeddedDefaultHeight = 22;
constexpr int spacing = 3;
// Lets the panel's colour settle after the tray moved or repainted the icon.
constexpr int panelSettleMs = 300;

QString stateText(const MenuBarLabel::State& s)
{
    if (s.ringing)
        return u"Eingehender Anruf"_s;
    if (s.activeCall)
        return u"Anruf"_s;
    if (s.reachable == false)
        return u"FRITZ!Box nicht erreichbar"_s;
    if (s.online == false)
        return u"Internet getrennt"_s;
    if (s.online == true)
        return u"Verbunden"_s;
    return u"…"_s;
}

QFont rateFont(int height)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(8, int(std::lround(height * 0.55))));
    return Look::monospacedDigits(font);
}

// Qt's window for the icon in an X11 tray (it exists only there), which the tray sizes from its
// minimum size.
QWidget* trayWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"QSystemTrayIconSys"_s)
            return widget;
    return nullptr;
}

} // namespace

MenuBarLabel::MenuBarLabel(FritzModel& model, QSystemTrayIcon& tray, QObject* parent)
    : QObject(parent), m_model(model), m_tray(tray)
{
    for (const auto area :
         {&FritzModel::internetChanged, &FritzModel::liveCallsChanged, &FritzModel::tamChanged})
        connect(&model, area, this, &MenuBarLabel::schedule);
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == u"showRateInMenuBar"_s)
            schedule();
    });
    m_panelTimer.setSingleShot(true);
    m_panelTimer.setInterval(panelSettleMs);
    connect(&m_panelTimer, &QTimer::timeout, this, [this] {
        samplePanel();
        update();
    });
    update();
}

QString MenuBarLabel::symbol(const State& s)
{
    if (s.ringing)
        return u"phone.arrow.down.left.fill"_s;
    if (s.activeCall)
        return u"phone.fill"_s;
    // A value still absent counts as fine.
    const bool fine = s.online != false && s.reachable != false;
    if (fine && s.newTAMCount > 0)
        return u"recordingtape"_s;
    if (fine)
        return u"wifi.router"_s;
    return u"wifi.exclamationmark"_s;
}

QString MenuBarLabel::rateText(double down, double up)
{
    return u"↓"_s + Fmt::shortRate(down) + u" ↑"_s + Fmt::shortRate(up);
}

MenuBarLabel::Face MenuBarLabel::face(const FritzModel& model)
{
    const State state{.ringing = model.isRinging(),
                      .activeCall = model.activeCall().has_value(),
                      .online = model.online(),
                      .reachable = model.reachable(),
                      .newTAMCount = model.newTAMCount()};
    const QString rates = state.activeCall ? QString() : rateText(model.downRate(), model.upRate());
    QStringList lines{u"Zorvane"_s, stateText(state)};
    if (state.newTAMCount > 0)
        lines << u"Anrufbeantworter: %1 neu"_s.arg(state.newTAMCount);
    if (!rates.isEmpty())
        lines << rates;
    return {.symbol = symbol(state),
            .rates = model.showRateInMenuBar() ? rates : QString(),
            .toolTip = lines.join(u'\n')};
}

QPixmap MenuBarLabel::draw(const QString& symbol, const QString& rates, int height, const QColor& tint,
                           qreal devicePixelRatio)
{
    // The monospaced font costs megabytes once loaded: built only when the rates are shown.
    const std::optional<QFont> font = rates.isEmpty() ? std::nullopt : std::optional(rateFont(height));
    const int textWidth = font ? int(std::ceil(QFontMetricsF(*font).horizontalAdvance(rates))) : 0;
    const int width = font ? height + spacing + textWidth + 1 : height;
    QPixmap picture(QSize(width, height) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    Symbols::paint(&painter, QRectF(0, 0, height, height), symbol, height, tint);
    if (font) {
        painter.setFont(*font);
        painter.setPen(tint);
        painter.drawText(QRectF(height + spacing, 0, textWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter,
                         rates);
    }
    return picture;
}

QColor MenuBarLabel::tint(const QColor& panel)
{
    QPalette surface;
    surface.setColor(QPalette::Window, panel);
    return Look::color(Look::Tone::Primary,
                       Look::isDark(surface) ? Look::darkPalette() : Look::lightPalette());
}

void MenuBarLabel::trayShown()
{
    QWidget* window = trayWindow();
    if (window != m_embedded) {
        m_embedded = window;
        m_panel.reset();
        // A new window starts square: it needs the picture's width again.
        m_drawn.reset();
        if (window) {
            window->installEventFilter(this);
            // Qt replaces the window whenever a tray host comes or goes; its successor is made
            // right after, so it is looked for once the replacement is done.
            connect(window, &QObject::destroyed, this,
                    [this] { QTimer::singleShot(0, this, &MenuBarLabel::trayShown); });
        }
    }
    m_panelTimer.start();
    schedule();
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_embedded) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::ApplicationPaletteChange:
            m_panelTimer.start();
            break;
        case QEvent::Resize:
            schedule();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarLabel::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &MenuBarLabel::update);
}

void MenuBarLabel::update()
{
    m_pending = false;
    const Face now = face(m_model);
    if (m_tray.toolTip() != now.toolTip)
        m_tray.setToolTip(now.toolTip);

    const QColor panel = m_panel.value_or(QApplication::palette().color(QPalette::Window));
    const Drawn next{.symbol = now.symbol,
                     .rates = m_embedded ? now.rates : QString(),
                     .height = m_embedded ? std::max(1, m_embedded->height()) : 0,
                     .tint = tint(panel),
                     .devicePixelRatio =
                         m_embedded ? m_embedded->devicePixelRatioF() : qApp->devicePixelRatio()};
    if (m_drawn == next)
        return;
    m_drawn = next;

    if (!m_embedded) {
        QIcon icon;
        for (const int size : squareSizes)
            icon.addPixmap(draw(next.symbol, {}, size, next.tint, next.devicePixelRatio));
        m_tray.setIcon(icon);
        return;
    }
    const QPixmap picture = draw(next.symbol, next.rates, next.height, next.tint, next.devicePixelRatio);
    m_tray.setIcon(QIcon(picture));
    // The tray that embeds the window places and sizes it, from the minimum size the window
    // states. The window never resizes itself: Qt would send its place on the screen as its
    // place inside the tray, out of sight wherever the two differ (on a scaled screen). The
    // height stays the tray's, also where Qt's own minimum is taller.
    QWindow* window = m_embedded->windowHandle();
    const QSize wanted(int(std::ceil(picture.deviceIndependentSize().width())), next.height);
    if (window && window->minimumSize() != wanted)
        window->setMinimumSize(wanted);
}

void MenuBarLabel::samplePanel()
{
    if (!m_embedded || QApplication::platformName() != u"xcb"_s)
        return;
    const QRect area = m_tray.geometry();
    QScreen* screen = QApplication::screenAt(area.center());
    if (area.isEmpty() || !screen)
        return;
    // The icon's top row lies above the symbol and the text: the panel shows through there.
    const QPoint origin = area.topLeft() - screen->geometry().topLeft();
    const QImage row = screen->grabWindow(0, origin.x(), origin.y(), area.width(), 1).toImage();
    if (row.isNull() || row.width() == 0)
        return;
    QList<QColor> pixels;
    for (int x = 0; x < row.width(); ++x)
        pixels << row.pixelColor(x, 0);
    const auto middle = pixels.begin() + pixels.size() / 2;
    std::ranges::nth_element(pixels, middle, {}, [](const QColor& c) { return c.lightnessF(); });
    m_panel = *middle;
}
