/*
 * Resizes the offscreen platform's first screen. It reads the platform configuration through the
 * native interface, changes that screen's width and height, and writes the configuration back. It
 * then waits until the primary screen reports the new available size.
 */
#include "support/OffscreenScreen.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

namespace OffscreenScreen {

void resize(QSize size)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using Get = QJsonObject (*)(QPlatformNativeInterface*);
    using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    const auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    const auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
    // Only the offscreen platform provides both resources; on any other platform the test stops.
    if (!get || !set)
        qFatal("the platform is not the offscreen one");
    QJsonObject configuration = get(native);
    QJsonArray screens = configuration[u"screens"].toArray();
    QJsonObject screen = screens.first().toObject();
    screen[u"width"] = size.width();
    screen[u"height"] = size.height();
    screens[0] = screen;
    configuration[u"screens"] = screens;
    set(configuration, native);
    // The change reaches QScreen later, so the event loop is spun until it shows, up to qWaitFor's
    // default timeout.
    if (!QTest::qWaitFor(
            [size] { return QGuiApplication::primaryScreen()->availableGeometry().size() == size; }))
        qFatal("the screen keeps its size");
}

} // namespace OffscreenScreen
