/*
 * Checks that KeyedListModel::replace turns one list into another through row-level signals rather
 * than a reset. It also checks that a persistent index stays on its key and that dataChanged
 * covers only the rows whose shown value changed. Items gives the template its key and its text,
 * and items() builds lists from short strings. Each table row in replaces_data is run once through
 * replaces.
 */
#include "ui/widgets/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two items are equal only when both key and value match, so QCOMPARE on rows() also catches a
// value that kept its key but not its number.
struct Item
{
    QString key;
    int value = 0;
    bool operator==(const Item&) const = default;
};

class Items : public KeyedListModel<Item>
{
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::replace;

protected:
    // The model matches rows by this key; the empty key made from a word like "-2" is also a key.
    QString key(const Item& item) const override { return item.key; }
    // The value is part of the text, so {b,2} and {b,9} read "b2" and "b9", and a value change is
    // what dataChanged has to announce.
    QString text(const Item& item) const override { return item.key + QString::number(item.value); }
};

// "a1 b2 a3 -4" -> {a,1}, {b,2}, {a,3}, {"",4}
QList<Item> items(const QString& text)
{
    QList<Item> list;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        list.append({word.startsWith(u'-') ? QString() : word.left(1), word.mid(1).toInt()});
    return list;
}

} // namespace

// Turning one list into another row by row, as views need it to keep their place.
class TestKeyedListModel : public QObject
{
    Q_OBJECT
private slots:
    void replaces_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // When this is empty, no index is followed, which the to empty and from empty rows need.
        QTest::addColumn<QString>("followed"); // a key whose persistent index must follow it
        QTest::addColumn<int>("changedRows");  // rows announced by dataChanged
        QTest::newRow("same") << "a1 b2 c3"
                              << "a1 b2 c3"
                              << "b" << 0;
        QTest::newRow("one value") << "a1 b2 c3"
                                   << "a1 b9 c3"
                                   << "c" << 1;
        QTest::newRow("remove first") << "a1 b2 c3"
                                      << "b2 c3"
                                      << "c" << 0;
        QTest::newRow("remove runs") << "a1 b2 c3 d4 e5 f6"
                                     << "b2 e5"
                                     << "e" << 0;
        QTest::newRow("insert runs") << "b2 e5"
                                     << "a1 b2 c3 d4 e5 f6"
                                     << "e" << 0;
        QTest::newRow("move to front") << "a1 b2 c3 d4"
                                       << "d4 a1 b2 c3"
                                       << "b" << 0;
        QTest::newRow("reverse and change") << "a1 b2 c3"
                                            << "c3 b7 a1"
                                            << "a" << 1;
        QTest::newRow("everything at once") << "a1 b2 c3 d4 e5"
                                            << "f6 d4 b2 g7 a0"
                                            << "b" << 1;
        QTest::newRow("duplicate keys") << "a1 a2 b3"
                                        << "b3 a1 a9 a4"
                                        << "b" << 1;
        QTest::newRow("empty keys") << "a1 -2"
                                    << "-5 a1 -2 -3 b4"
                                    << "a" << 1;
        QTest::newRow("to empty") << "a1 b2"
                                  << ""
                                  << "" << 0;
        QTest::newRow("from empty") << ""
                                    << "a1 b2"
                                    << "" << 0;
    }
    void replaces()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, followed);
        QFETCH(int, changedRows);
        Items model;
        // The tester checks every signal that replace emits against the rows the model reports,
        // and it fails the running test on any inconsistency.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.replace(items(before));
        QCOMPARE(model.rows(), items(before));

        // The index is taken before the second replace so that only the model's own insert, remove
        // and move signals can carry it to its new row; if the key appears more than once, the
        // last row with it is followed.
        QPersistentModelIndex follow;
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.at(i).key == followed)
                follow = model.index(i);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.replace(items(after));

        QCOMPARE(model.rows(), items(after));
        // A reset would satisfy the row comparison but lose every view's place, so none is
        // allowed.
        QCOMPARE(resets.size(), 0);
        int changed = 0;
        for (const auto& change : changes)
            changed += change[1].toModelIndex().row() - change[0].toModelIndex().row() + 1;
        QCOMPARE(changed, changedRows);
        if (!followed.isEmpty()) {
            QVERIFY(follow.isValid());
            QCOMPARE(model.at(follow.row()).key, followed);
        }
    }
};

// The model needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "TestKeyedListModel.moc"
