#include "ui/traffic/ChartLibrary.h"

#include "model/PluginFile.h"
#include "ui/traffic/ChartDrawing.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace std::chrono_literals;

namespace ChartLibrary {
namespace {

// A menu opened again soon after it closed finds the charts still loaded; objects Qt Charts
// deletes later have gone by then.
constexpr auto unloadDelay = 1s;

int users = 0;

PluginFile& plugin()
{
    static PluginFile file(QStringLiteral("zorvane-charts"), true);
    return file;
}

void unloadUnused()
{
    if (users > 0 || !plugin().isLoaded())
        return;
    plugin().unload();
#if defined(__GLIBC__)
    // Freed memory between blocks still in use stays with the process until trimmed.
    malloc_trim(0);
#endif
}

} // namespace

ChartDrawing* acquire()
{
    auto* drawing = qobject_cast<ChartDrawing*>(plugin().root());
    if (drawing)
        ++users;
    return drawing;
}

void release()
{
    if (--users > 0 || !QCoreApplication::instance())
        return;
    static QTimer* const timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(unloadDelay);
        QObject::connect(t, &QTimer::timeout, &unloadUnused);
        return t;
    }();
    timer->start();
}

} // namespace ChartLibrary
