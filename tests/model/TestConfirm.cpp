/*
 * Drives the confirmation question through a real modal message box. A zero-delay timer, queued
 * before Confirm::ask, inspects or answers the box once it is open, and the test then checks the
 * boolean that ask returned. The action button yields true, while cancelling, Escape and closing
 * all yield false. A last test sets a fixed answer, after which no box opens and the questions
 * asked are recorded for inspection.
 */
#include "model/Confirm.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

class TestConfirm : public QObject
{
    Q_OBJECT

    // Runs `answer` on the question once it is open, then returns what ask() returned.
    static bool askAndAnswer(const std::function<void(QMessageBox&)>& answer)
    {
        // Zero delay still only queues the lambda, so it first runs inside the modal loop that ask
        // starts below, when the box is the active modal widget.
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            answer(*box);
        });
        return Confirm::ask(u"WLAN ausschalten?"_qs, u"<b>Gast</b> wird getrennt."_qs, u"Ausschalten"_qs);
    }

private slots:
    void showsWarningWithActionFirstAndDefault()
    {
        const bool answer = askAndAnswer([](QMessageBox& box) {
            QCOMPARE(box.icon(), QMessageBox::Warning);
            QCOMPARE(box.text(), u"WLAN ausschalten?"_qs);
            QCOMPARE(box.informativeText(), u"<b>Gast</b> wird getrennt."_qs);
            // The informative text carries markup, and no label may render it as rich text, so the
            // tags show literally.
            for (QLabel* label : box.findChildren<QLabel*>())
                QCOMPARE_NE(label->textFormat(), Qt::RichText);
            const QList<QAbstractButton*> buttons = box.buttons();
            QCOMPARE(buttons.size(), 2);
            QCOMPARE(buttons[0]->text(), u"Ausschalten"_qs);
            QCOMPARE(buttons[1]->text(), u"Abbrechen"_qs);
            // The action button comes first and is the default, so Return confirms.
            QCOMPARE(box.defaultButton(), buttons[0]);
            box.defaultButton()->click();
        });
        QVERIFY(answer);
    }

    void everyOtherAnswerRefuses_data()
    {
        QTest::addColumn<int>("way");
        // Each row picks one way out of the box other than the action button: 0 clicks the second
        // button, 1 presses Escape and 2 closes the window.
        QTest::newRow("Abbrechen") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("closed") << 2;
    }
    void everyOtherAnswerRefuses()
    {
        QFETCH(int, way);
        const bool answer = askAndAnswer([way](QMessageBox& box) {
            if (way == 0)
                box.buttons()[1]->click();
            else if (way == 1)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        QVERIFY(!answer);
    }

    void testAnswerRecordsWithoutShowing()
    {
        Confirm::setAnswerForTesting(false);
        QVERIFY(!Confirm::ask(u"A"_qs, u"a"_qs, u"OK"_qs));
        Confirm::setAnswerForTesting(true);
        QVERIFY(Confirm::ask(u"B"_qs, u"b"_qs, u"Neu starten"_qs));
        // With a fixed answer set, no box was opened.
        QVERIFY(!QApplication::activeModalWidget());
        const QList<Confirm::Question> asked = Confirm::questionsForTesting();
        // Two questions were asked, but the record holds only the one asked after the latest
        // setAnswerForTesting call.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, u"B"_qs);
        QCOMPARE(asked[0].text, u"b"_qs);
        QCOMPARE(asked[0].button, u"Neu starten"_qs);
        // Clearing the fixed answer also empties the record.
        Confirm::setAnswerForTesting(std::nullopt);
        QVERIFY(Confirm::questionsForTesting().isEmpty());
    }
};

QTEST_MAIN(TestConfirm)
#include "TestConfirm.moc"
