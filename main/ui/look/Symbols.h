#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbols of the views, named as the design names them, drawn as one-colour silhouettes.
// A desktop theme other than Breeze lends its one-colour ("-symbolic") icon where it has one
// under the very name; every other symbol is Breeze's small monochrome design, which the
// program installs with itself.
namespace Symbols {

// The freedesktop icon name that stands for `symbol`; empty for a name the table lacks.
QString iconName(const QString& symbol);
// Every symbol name of the table.
QStringList names();
// The file of Breeze's monochrome design of `iconName` nearest to `size` (16 or 22 pixels);
// empty when Breeze has none.
QString breezeFile(const QString& iconName, int size);
QIcon icon(const QString& symbol);
// `symbol` at `size` device-independent pixels, filled with `tint`.
QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio);

} // namespace Symbols
