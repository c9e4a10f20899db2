#pragma once

#include <QApplication>
#include <QFont>
#include <QScopeGuard>

// The desktop's font at `pixels` (0: as it is) until the returned guard goes, as a desktop with a
// larger DPI setting gives it.
inline auto desktopFontOf(int pixels)
{
    const QFont desktop = QApplication::font();
    if (pixels) {
        QFont font = desktop;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    return qScopeGuard([desktop] { QApplication::setFont(desktop); });
}
