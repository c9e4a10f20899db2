/*
 * Cuts chunks at line feeds: append passes each line's bytes to keep, emits the trimmed text
 * unless keep flagged the line overlong, then clear starts the next line.
 */
#include "router/LineBuffer.h"

QStringList LineBuffer::append(QByteArrayView chunk)
{
    QStringList lines;
    for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n')) {
        keep(chunk.first(end));
        chunk = chunk.sliced(end + 1);
        if (!m_overlong) {
            const QString text = QString::fromUtf8(m_pending).trimmed();
            if (!text.isEmpty())
                lines.append(text);
        }
        clear();
    }
    keep(chunk);
    return lines;
}

void LineBuffer::clear()
{
    m_pending.clear();
    m_overlong = false;
}

void LineBuffer::keep(QByteArrayView piece)
{
    if (m_overlong)
        return;
    // Counted across chunks: 65000 bytes pending plus a 600-byte piece exceeds 65536, so the line
    // is flagged and keep ignores its further pieces until clear.
    if (m_pending.size() + piece.size() > maxLineLength) {
        // Drop what was kept and the rest of this line, up to its line feed.
        m_pending.clear();
        m_overlong = true;
        return;
    }
    m_pending.append(piece);
}
