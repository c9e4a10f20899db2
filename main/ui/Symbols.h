#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbols of the views, named as the design names them, drawn from the desktop's icon
// theme (with the installed fallback theme for names it lacks) as one-colour silhouettes.
namespace Symbols {

// The freedesktop icon name that stands for `symbol`; empty for a name the table lacks.
QString iconName(const QString& symbol);
// Every symbol name of the table.
QStringList names();
QIcon icon(const QString& symbol);
// `symbol` at `size` device-independent pixels, filled with `tint`.
QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio);

} // namespace Symbols
