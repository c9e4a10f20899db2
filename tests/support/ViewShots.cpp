/*
 * Grabs a view's window in a chosen appearance and writes the picture as a PNG into a shots
 * folder. save chains grab into saveImage, which takes the folder from the environment and reports
 * an unwritable picture as a test failure.
 */
#include "support/ViewShots.h"

#include "ui/look/Look.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace ViewShots {

QImage grab(QWidget* view, int appearance)
{
    Look::applyAppearance(view->window(), appearance);
    // Without an auto-filled background, a window in a translucent style would grab with
    // see-through areas instead of its window colour.
    view->window()->setAutoFillBackground(true);
    view->window()->show();
    view->window()->adjustSize();
    // Lets the posted show, resize and style events be handled before the grab.
    QTest::qWait(20);
    return view->grab().toImage();
}

QString save(QWidget* view, const QString& name, int appearance)
{
    return saveImage(grab(view, appearance), name);
}

QString saveImage(const QImage& picture, const QString& name)
{
    QString folder = qEnvironmentVariable("ZORVANE_SHOTS_DIR");
    // An explicit shots folder wins; otherwise the build folder variable, or the folder above the
    // test program, gets a shots subfolder.
    if (folder.isEmpty()) {
        // A test program started by hand stands in <build>/tests.
        folder = qEnvironmentVariable("ZORVANE_BUILD_DIR",
                                      QCoreApplication::applicationDirPath() + QStringLiteral("/..")) +
                 QStringLiteral("/shots");
    }
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    // qFail only records the failure; the caller carries on with the empty path returned below.
    if (!QDir().mkpath(folder) || !picture.save(path)) {
        QTest::qFail(qPrintable(QStringLiteral("could not write ") + path), __FILE__, __LINE__);
        return {};
    }
    return path;
}

} // namespace ViewShots
