#pragma once

#include <QByteArray>
#include <QStringList>

// Cuts a byte stream into text lines at line feeds: each line is decoded as UTF-8 (bytes that
// are not UTF-8 become U+FFFD, so a ring whose number came in another encoding still rings),
// trimmed, and kept only when not empty. Bytes after the
// last line feed wait for the next chunk. A line longer than maxLineLength is dropped whole,
// so a peer that never sends a line feed cannot grow the buffer without end.
class LineBuffer
{
public:
    static constexpr qsizetype maxLineLength = 64 * 1024;

    QStringList append(QByteArrayView chunk);
    void clear();

private:
    void keep(QByteArrayView piece);

    QByteArray m_pending;
    bool m_overlong = false;
};
