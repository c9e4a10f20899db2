#include "devmodes/DemoShots.h"

#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/desktop/OpenWindow.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/popup/CallPopupView.h"
#include "ui/settings/SettingsView.h"
#include "ui/widgets/ContentWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace DemoShots {
namespace {

constexpr int settleRounds = 12;
constexpr int settleRoundMs = 50;
constexpr qreal scale = 2;

// Lets pending view updates and layout run, as the views would between frames on screen. The view
// takes its designed size: Qt keeps a window within two thirds of the screen, lower than a view
// that scrolls asks for.
void settle(QWidget& view)
{
    for (int round = 0; round < settleRounds; ++round) {
        view.adjustSize();
        view.resize(view.size().expandedTo(ContentWindow::fitting(view)));
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < settleRoundMs)
            QApplication::processEvents(QEventLoop::AllEvents, int(settleRoundMs - slice.elapsed()));
    }
}

constexpr double menuCorner = 24;
constexpr double popupCorner = 32;

// The tabs in the order of the pictures, with the word each file is named by.
const std::pair<MenuTab, QString> tabs[] = {{MenuTab::overview, u"uebersicht"_s},
                                            {MenuTab::phone, u"telefon"_s},
                                            {MenuTab::network, u"netz"_s},
                                            {MenuTab::smarthome, u"smarthome"_s},
                                            {MenuTab::system, u"system"_s}};

QtMessageHandler usualHandler = nullptr;

// The offscreen platform warns whenever a view's layout hands its window a minimum size; the
// pictures do not depend on it, and the mode prints only its own messages.
void withoutSizeHintNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != "This plugin does not support propagateSizeHints()"_L1)
        usualHandler(type, context, message);
}

// A preference as it was before the run: its stored value, or none when the key was absent.
struct Saved
{
    QString key;
    std::optional<QVariant> value;
};

QList<Saved> save(const QStringList& keys)
{
    QList<Saved> saved;
    for (const QString& key : keys)
        saved.append({key, Settings::shared().contains(key) ? std::optional(Settings::shared().value(key))
                                                            : std::nullopt});
    return saved;
}

void restore(const QList<Saved>& saved)
{
    for (const Saved& s : saved) {
        if (s.value)
            Settings::shared().setValue(s.key, *s.value);
        else
            Settings::shared().remove(s.key);
    }
}

// A file that cannot be written is left out.
void write(QWidget& view, const QString& path, bool dark, double corner)
{
    render(view, dark, corner).save(path, "PNG");
}

QString dark(bool on)
{
    return on ? u"-dunkel"_s : QString();
}

} // namespace

void run(const QString& folder)
{
    FritzModel::sampleMode = true;
    usualHandler = qInstallMessageHandler(withoutSizeHintNotice);
    const QList<Saved> saved = save({MenuTabs::settingKey, Look::opacityKey, Look::appearanceKey});
    // An opaque backdrop, and the desktop's appearance, which render() sets for each picture.
    Settings::shared().setValue(Look::opacityKey, 1.0);
    Settings::shared().setValue(Look::appearanceKey, 0);
    FritzModel& model = FritzModel::shared();
    SampleData::fill(model);
    QDir().mkpath(folder);

    const OpenWindow noWindows = [](const QString&) {};
    for (const auto& [tab, word] : tabs) {
        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(tab));
        for (const bool isDark : {false, true}) {
            MenuView menu(model, noWindows);
            write(menu, folder + u"/menu-"_s + word + dark(isDark) + u".png"_s, isDark, menuCorner);
        }
    }

    SampleData::ringSampleCall(model);
    for (const bool isDark : {false, true}) {
        CallPopupView popup(model);
        write(popup, folder + u"/popup"_s + dark(isDark) + u".png"_s, isDark, popupCorner);
    }
    SampleData::missSampleCall(model);
    {
        CallPopupView popup(model);
        write(popup, folder + u"/popup-verpasst.png"_s, false, popupCorner);
    }
    SettingsView settings(model);
    write(settings, folder + u"/einstellungen.png"_s, false, 0);

    std::fputs("ok\n", stdout);
    std::fflush(stdout);
    restore(saved);
    qInstallMessageHandler(usualHandler);
}

QImage render(QWidget& view, bool dark, double corner)
{
    // The views follow the desktop's palette (appearance 0), so the desktop's palette is what
    // decides light or dark here.
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(dark ? Look::darkPalette() : Look::lightPalette());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    settle(view);

    const QSize pixels = view.size() * scale;
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    QImage clipped(pixels, QImage::Format_ARGB32_Premultiplied);
    if (!drawn.isNull() && !clipped.isNull()) {
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::transparent);
        view.render(&drawn, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
        drawn.setDevicePixelRatio(1);

        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), corner, corner);
        // Filling the outline with the picture keeps its edge antialiased.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(drawn));
        painter.drawPath(outline);
    }
    view.hide();
    QApplication::setPalette(desktop);
    return clipped.isNull() || drawn.isNull() ? QImage() : clipped;
}

} // namespace DemoShots
