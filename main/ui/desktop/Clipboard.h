#pragma once

#include <QString>

namespace Clipboard {

// Replaces the clipboard's contents with `text` as plain text only.
void copyPlainText(const QString& text);

} // namespace Clipboard
