/*
 * Keeps the log twice, as shown text and as case-folded text, plus a list of indexes for the rows
 * that pass the filter. setLines rebuilds both copies and the shown rows. setFilter recomputes the
 * shown rows from the folded copy and resets the model only when they differ. Every row reaches
 * its log line through m_shown, which LineRole exposes.
 */
#include "ui/windows/LogLines.h"

#include "model/RouterText.h"

#include <QLocale>
#include <numeric>

LogLines::LogLines(QObject* parent) : QAbstractListModel(parent) {}

QString LogLines::folded(const QString& text)
{
    // Upper case first, so that letters whose capital is longer ("ß" -> "SS") fold alike.
    const QLocale locale;
    return locale.toLower(locale.toUpper(text));
}

void LogLines::setLines(const QStringList& lines)
{
    m_lines.clear();
    m_lines.reserve(lines.size());
    m_folded.clear();
    m_folded.reserve(lines.size());
    for (const QString& line : lines) {
        m_lines.append(RouterText::oneLine(line));
        m_folded.append(folded(m_lines.constLast()));
    }
    // Emitted before the reset, so a listener keyed by log line index, such as the log view's
    // height cache, drops it before rows are measured again.
    emit linesReplaced();
    beginResetModel();
    m_shown = matching();
    endResetModel();
}

void LogLines::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    QList<int> shown = matching();
    // Typing a letter that keeps the same lines leaves the list (and its selection) alone.
    if (shown == m_shown)
        return;
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
}

QList<int> LogLines::matching() const
{
    QList<int> shown;
    if (m_filter.isEmpty()) {
        shown.resize(m_lines.size());
        // With an empty filter, every index shows in order: three lines give {0, 1, 2}.
        std::iota(shown.begin(), shown.end(), 0);
        return shown;
    }
    // The filter is folded the same way as the lines, so matching is a plain substring search.
    const QString needle = folded(m_filter);
    for (qsizetype i = 0; i < m_folded.size(); ++i)
        if (m_folded[i].contains(needle))
            shown.append(int(i));
    return shown;
}

int LogLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant LogLines::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == LineRole)
        return m_shown[index.row()];
    if (role == Qt::DisplayRole)
        return m_lines[m_shown[index.row()]];
    return {};
}

Qt::ItemFlags LogLines::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
