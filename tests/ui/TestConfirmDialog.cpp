#include "model/QueuedConfirmer.h"
#include "ui/app/ConfirmDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

class TestConfirmDialog : public QObject
{
    Q_OBJECT

    // Runs `answer` on the question once it is open, then returns what ask() returned.
    static bool askAndAnswer(const QString& text, const std::function<void(QMessageBox&)>& answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            answer(*box);
        });
        ConfirmDialog dialog;
        return dialog.ask(u"WLAN ausschalten?"_s, text, u"Ausschalten"_s);
    }

private slots:
    void showsWarningWithActionFirstAndDefault()
    {
        const bool answer = askAndAnswer(u"Gast wird getrennt."_s, [](QMessageBox& box) {
            QCOMPARE(box.icon(), QMessageBox::Warning);
            QCOMPARE(box.text(), u"WLAN ausschalten?"_s);
            QCOMPARE(box.informativeText(), u"Gast wird getrennt."_s);
            const QList<QAbstractButton*> buttons = box.buttons();
            QCOMPARE(buttons.size(), 2);
            QCOMPARE(buttons[0]->text(), u"Ausschalten"_s);
            QCOMPARE(buttons[1]->text(), u"Abbrechen"_s);
            QCOMPARE(box.defaultButton(), buttons[0]);
            box.defaultButton()->click();
        });
        QVERIFY(answer);
    }

    // A network name is router data: markup in it is shown as typed, and a link opens nothing.
    void routerDataIsPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("link") << uR"(Alle Geräte in „<a href="https://example.org">x</a>“ trennen)"_s;
        QTest::newRow("bold") << u"<b>Gast</b> wird getrennt."_s;
    }
    void routerDataIsPlainText()
    {
        QFETCH(QString, text);
        askAndAnswer(text, [&text](QMessageBox& box) {
            QCOMPARE(box.informativeText(), text);
            const QList<QLabel*> labels = box.findChildren<QLabel*>();
            QVERIFY(std::ranges::any_of(labels, [&text](QLabel* label) { return label->text() == text; }));
            for (QLabel* label : labels) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(!label->openExternalLinks());
            }
            box.buttons()[1]->click();
        });
    }

    void everyOtherAnswerRefuses_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Abbrechen") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("closed") << 2;
    }
    void everyOtherAnswerRefuses()
    {
        QFETCH(int, way);
        const bool answer = askAndAnswer(u"a"_s, [way](QMessageBox& box) {
            if (way == 0)
                box.buttons()[1]->click();
            else if (way == 1)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        QVERIFY(!answer);
    }

    // The stand-in of tests and of a model without a user interface: answers in order, refuses
    // once the answers are used up, shows nothing.
    void queueAnswersInOrderAndRecords()
    {
        QueuedConfirmer confirmer;
        confirmer.enqueue(true);
        confirmer.enqueue(false);
        QVERIFY(confirmer.ask(u"A"_s, u"a"_s, u"Neu starten"_s));
        QVERIFY(!confirmer.ask(u"B"_s, u"b"_s, u"Löschen"_s));
        QVERIFY(!confirmer.ask(u"C"_s, u"c"_s, u"Ausschalten"_s));
        QVERIFY(!QApplication::activeModalWidget());
        const QList<QueuedConfirmer::Question> asked = confirmer.questions();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].title, u"A"_s);
        QCOMPARE(asked[0].text, u"a"_s);
        QCOMPARE(asked[0].button, u"Neu starten"_s);
        QCOMPARE(asked[2].title, u"C"_s);
    }
};

QTEST_MAIN(TestConfirmDialog)
#include "TestConfirmDialog.moc"
