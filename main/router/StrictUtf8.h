#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The text of UTF-8 bytes, or nothing when the bytes are not valid UTF-8.
std::optional<QString> strictUtf8(QByteArrayView bytes);
