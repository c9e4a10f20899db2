#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <numeric>

// A list model whose rows a view's delegate reads directly (at()); the display and
// accessible-text roles give each row as the sentence a screen reader reads (and type-to-find
// matches). replace() turns the rows
// into a new list by removing, moving, inserting and changing rows in place, matched by key,
// so a view keeps its scroll position, hover and selection and repaints only rows that changed.
// Row needs operator==; a subclass says what identifies a row.
template <class Row> class KeyedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) &&
            this->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
            return text(m_rows.at(index.row()));
        return {};
    }
    const Row& at(int row) const { return m_rows.at(row); }
    const QList<Row>& rows() const { return m_rows; }

protected:
    virtual QString key(const Row& row) const = 0;
    // What the row shows, as one sentence.
    virtual QString text(const Row& row) const = 0;

    void replace(const QList<Row>& fresh)
    {
        QHash<QString, qsizetype> freshAt;
        const QStringList freshKeys = keys(fresh, freshAt);
        if (freshKeys != m_keys) {
            removeAllBut(freshAt);
            reorder(freshAt);
            insertMissing(freshKeys, fresh);
        }
        changeInPlace(fresh);
    }

private:
    // Keys made unique: a key's second occurrence gets "#1" appended, and so on. `at` maps
    // each to its position.
    QStringList keys(const QList<Row>& rows, QHash<QString, qsizetype>& at) const
    {
        QStringList list;
        list.reserve(rows.size());
        at.reserve(rows.size());
        for (const Row& row : rows) {
            QString k = key(row);
            for (int n = 1; at.contains(k); ++n)
                k = key(row) + u'#' + QString::number(n);
            at.insert(k, list.size());
            list.append(std::move(k));
        }
        return list;
    }

    void removeAllBut(const QHash<QString, qsizetype>& wanted)
    {
        for (qsizetype end = m_keys.size(); end > 0;) {
            if (wanted.contains(m_keys[end - 1])) {
                --end;
                continue;
            }
            qsizetype begin = end - 1;
            while (begin > 0 && !wanted.contains(m_keys[begin - 1]))
                --begin;
            beginRemoveRows({}, int(begin), int(end - 1));
            m_rows.remove(begin, end - begin);
            m_keys.remove(begin, end - begin);
            endRemoveRows();
            end = begin;
        }
    }

    // Every row left is in `freshAt`; puts them into its order.
    void reorder(const QHash<QString, qsizetype>& freshAt)
    {
        QList<qsizetype> wanted(m_keys.size());
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            wanted[i] = freshAt.value(m_keys[i]);
        if (std::is_sorted(wanted.cbegin(), wanted.cend()))
            return;
        QList<qsizetype> byWanted(m_keys.size());
        std::iota(byWanted.begin(), byWanted.end(), 0);
        std::sort(byWanted.begin(), byWanted.end(),
                  [&wanted](qsizetype a, qsizetype b) { return wanted[a] < wanted[b]; });
        QList<qsizetype> target(m_keys.size());
        for (qsizetype k = 0; k < byWanted.size(); ++k)
            target[byWanted[k]] = k;

        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<Row> rows(m_rows.size());
        QStringList keys(m_keys.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            rows[target[i]] = std::move(m_rows[i]);
            keys[target[i]] = std::move(m_keys[i]);
        }
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& index : from)
            to.append(index.isValid() ? this->index(int(target[index.row()])) : index);
        changePersistentIndexList(from, to);
        m_rows = std::move(rows);
        m_keys = std::move(keys);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The rows left are the fresh ones in their order, less those that come now.
    void insertMissing(const QStringList& freshKeys, const QList<Row>& fresh)
    {
        for (qsizetype i = 0; i < freshKeys.size();) {
            if (i < m_keys.size() && m_keys[i] == freshKeys[i]) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            const QString next = i < m_keys.size() ? m_keys[i] : QString();
            while (end < freshKeys.size() && freshKeys[end] != next)
                ++end;
            beginInsertRows({}, int(i), int(end - 1));
            m_rows.insert(i, end - i, Row{});
            m_keys.insert(i, end - i, QString());
            for (qsizetype j = i; j < end; ++j) {
                m_rows[j] = fresh[j];
                m_keys[j] = freshKeys[j];
            }
            endInsertRows();
            i = end;
        }
    }

    void changeInPlace(const QList<Row>& fresh)
    {
        for (qsizetype i = 0; i < m_rows.size();) {
            if (m_rows[i] == fresh[i]) {
                ++i;
                continue;
            }
            qsizetype end = i;
            for (; end < m_rows.size() && !(m_rows[end] == fresh[end]); ++end)
                m_rows[end] = fresh[end];
            emit dataChanged(index(int(i)), index(int(end - 1)));
            i = end;
        }
    }

    QList<Row> m_rows;
    QStringList m_keys; // key(m_rows[i]), made unique
};
