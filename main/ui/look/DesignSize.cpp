#include "ui/look/DesignSize.h"

#include <QApplication>
#include <QFontInfo>
#include <algorithm>

namespace DesignSize {

int scaled(int size, int bodyPixels)
{
    // In whole numbers, so that a size the factor grows to a whole number is not rounded past it.
    const int body = std::max(bodyPixels, designBody);
    return (size * body + designBody - 1) / designBody;
}

int scaled(int size)
{
    // The whole pixels the text styles are sized from.
    return scaled(size, QFontInfo(QApplication::font()).pixelSize());
}

} // namespace DesignSize
