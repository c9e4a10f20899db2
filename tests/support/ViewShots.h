#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Pictures of views for a person to look at: `view` is shown as a window in the given
// appearance (0 desktop, 1 light, 2 dark) on the offscreen platform, laid out, grabbed and
// written as PNG to $ZORVANE_SHOTS_DIR (default: <build>/shots/<name>.png). A picture that
// cannot be written fails the test and gives no path.
namespace ViewShots {

QImage grab(QWidget* view, int appearance);
QString save(QWidget* view, const QString& name, int appearance);
// Writes a picture made otherwise, e.g. a translucent window laid over a wallpaper.
QString saveImage(const QImage& picture, const QString& name);

} // namespace ViewShots
