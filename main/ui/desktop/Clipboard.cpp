/*
 * Clears first, so no earlier format stays beside the new plain text.
 */
#include "ui/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

void copyPlainText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace Clipboard
