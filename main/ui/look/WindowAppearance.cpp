/*
 * Applies the stored appearance to a window at once, and again whenever the appearance setting
 * changes. The window owns this object, so the connection ends with the window.
 */
#include "ui/look/WindowAppearance.h"

#include "model/Settings.h"
#include "ui/look/Look.h"

#include <QWidget>

WindowAppearance::WindowAppearance(QWidget* window) : QObject(window)
{
    Look::applyAppearance(window, Look::storedAppearance());
    connect(&Settings::shared(), &Settings::changed, this, [window](const QString& key) {
        if (key == Look::appearanceKey)
            Look::applyAppearance(window, Look::storedAppearance());
    });
}
