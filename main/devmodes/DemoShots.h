#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The screenshot mode: the menu in every tab, the call pop-up and the settings window, filled
// with the sample household, as PNG files at twice the point size. No router, no poll, no notice.
namespace DemoShots {

// Writes the 14 pictures into `folder` (made if need be), prints "ok" and puts back the view
// preferences it changed. Failures only leave a file out.
void run(const QString& folder);

// `view` shown off screen in the light or dark palette, settled, drawn at twice its size and
// clipped to a rounded rectangle whose corner radius counts pixels of the result.
QImage render(QWidget& view, bool dark, double corner);

} // namespace DemoShots
