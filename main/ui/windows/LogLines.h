#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The router's event log as a list model: every line, or those that contain the filter text
// ignoring case by the rules of the user's locale, in the log's order. Lines are router text and
// are shown and searched as the other views show it (RouterText::oneLine).
class LogLines : public QAbstractListModel
{
    Q_OBJECT
public:
    // The position of a shown row's line in the whole log, which a filter does not change.
    static constexpr int LineRole = Qt::UserRole;

    explicit LogLines(QObject* parent = nullptr);

    void setLines(const QStringList& lines);
    // Used as typed, blanks included; empty shows every line.
    void setFilter(const QString& filter);
    const QString& filter() const { return m_filter; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // `text` with case differences removed as the locale sees them ("Straße" and "STRASSE"
    // both become "strasse").
    static QString folded(const QString& text);

signals:
    // The log itself was replaced (not only the filter changed).
    void linesReplaced();

private:
    QList<int> matching() const;

    QStringList m_lines;
    QStringList m_folded; // m_lines folded once, so a keystroke only searches
    QString m_filter;
    QList<int> m_shown; // indexes into m_lines
};
