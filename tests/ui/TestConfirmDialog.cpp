/*
 * Tests the confirmation question shown before a model action. ConfirmDialog::ask opens a modal
 * message box and returns only once it is answered, so each test first queues a zero-delay timer;
 * that timer fires inside the modal loop, finds the box as the active modal widget, checks it and
 * answers it. The model tests set a ConfirmDialog as the model's confirmer and call an action that
 * asks, so the box appears through the model's own path. QueuedConfirmer is checked on its own, as
 * a confirmer that shows nothing and answers from a queue.
 */
#include "model/FritzModel.h"
#include "model/QueuedConfirmer.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/app/ConfirmDialog.h"
#include "ui/look/Look.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

using Question = std::function<void(FritzModel&)>;
// Lets a std::function be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Question)

class TestConfirmDialog : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

    // Runs `answer` on the question once it is open, then returns what ask() returned.
    static bool askAndAnswer(const QString& text, const std::function<void(QMessageBox&)>& answer)
    {
        // A zero-delay timer runs only once an event loop turns, which here is the modal loop
        // inside ask(), so the box already exists when the lambda looks for it.
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            answer(*box);
        });
        ConfirmDialog dialog;
        // Title and button text are fixed for every caller, so only the informative text differs
        // between tests.
        return dialog.ask(u"WLAN ausschalten?"_s, text, u"Ausschalten"_s);
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }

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
            // The action button comes first and is the default, so Return confirms; clicking it
            // must make ask() return true.
            QCOMPARE(box.defaultButton(), buttons[0]);
            box.defaultButton()->click();
        });
        QVERIFY(answer);
    }

    // A network name is router data: markup in it is shown as typed, and a link opens nothing.
    void routerDataIsPlainText_data()
    {
        QTest::addColumn<QString>("text");
        // Each row holds markup that a rich-text label would draw as formatting or as a link; the
        // checks need the label to show the raw string unchanged.
        QTest::newRow("link") << uR"(Alle Geräte in „<a href="https://example.org">x</a>“ trennen)"_s;
        QTest::newRow("bold") << u"<b>Gast</b> wird getrennt."_s;
    }
    void routerDataIsPlainText()
    {
        QFETCH(QString, text);
        askAndAnswer(text, [&text](QMessageBox& box) {
            QCOMPARE(box.informativeText(), text);
            const QList<QLabel*> labels = box.findChildren<QLabel*>();
            // At least one label shows the text exactly, and every label in the box is plain text
            // with external links off.
            QVERIFY(std::ranges::any_of(labels, [&text](QLabel* label) { return label->text() == text; }));
            for (QLabel* label : labels) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(!label->openExternalLinks());
            }
            // Index 1 is the cancel button, by the order the first test checks.
            box.buttons()[1]->click();
        });
    }

    void everyOtherAnswerRefuses_data()
    {
        QTest::addColumn<int>("way");
        // The row's number picks the way of refusing in the lambda below: 0 clicks cancel, 1
        // presses Escape, 2 closes the box.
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
        // Every one of these answers has to reach the caller as false.
        QVERIFY(!answer);
    }

    // The model's questions as the user meets them: a window manager writes the title in bold
    // between its symbol and its buttons (up to three on each side of a centred title) and
    // shortens what does not fit; a band's number and unit stay together where the text wraps.
    void questionsShowTheirTitleWhole_data()
    {
        // The band column is the band text that must appear joined by a no-break space, or empty
        // when the question names no band; the name column only names the saved pictures.
        QTest::addColumn<Question>("question");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("name");
        QTest::newRow("5 GHz off") << Question([](FritzModel& m) {
            m.setWLAN({2, u"Zuhause"_s, true, u"5 GHz"_s, false}, false);
        }) << u"5 GHz"_s << u"wlan-5"_s;
        QTest::newRow("2,4 GHz off") << Question([](FritzModel& m) {
            m.setWLAN({1, u"Zuhause"_s, true, u"2,4 GHz"_s, false}, false);
        }) << u"2,4 GHz"_s << u"wlan-2-4"_s;
        QTest::newRow("reconnect") << Question([](FritzModel& m) { m.reconnect(); }) << QString()
                                   << u"reconnect"_s;
        QTest::newRow("reboot") << Question([](FritzModel& m) { m.reboot(); }) << QString() << u"reboot"_s;
        QTest::newRow("reboot, long model name") << Question([](FritzModel& m) {
            m.setModelName(u"FRITZ!Box 7590 AX"_s);
            m.reboot();
        }) << QString() << u"reboot-7590"_s;
        QTest::newRow("delete message") << Question([](FritzModel& m) {
            m.deleteTAM({.tam = 0, .index = 1, .name = u"Anna"_s, .number = u"030123456"_s});
        }) << QString() << u"delete"_s;
    }
    void questionsShowTheirTitleWhole()
    {
        QFETCH(Question, question);
        QFETCH(QString, band);
        QFETCH(QString, name);
        FritzModel model;
        // With a ConfirmDialog as confirmer, the model's question opens a real message box.
        model.setConfirmer(std::make_shared<ConfirmDialog>());
        int width = 0;
        QStringList texts;
        // Captured by reference; if no box is open, width stays 0 and texts stays empty, so the
        // size check after the call fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            width = box->width();
            texts = {box->windowTitle(), box->text(), box->informativeText()};
            ViewShots::save(box, u"confirm-"_s + name + u"-light"_s, 1);
            ViewShots::save(box, u"confirm-"_s + name + u"-dark"_s, 2);
            // Refusing leaves the model with nothing to do, which the busy check relies on.
            box->buttons()[1]->click();
        });
        question(model);
        QCOMPARE(texts.size(), 3);
        QVERIFY(!model.busy());

        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        // Room for the bold title plus eight line heights for symbol and buttons; e.g. a 200 px
        // title at a 17 px line height needs a box at least 336 px wide.
        QVERIFY2(width >= title.horizontalAdvance(texts[0]) + 8 * title.height(),
                 qPrintable(u"%1 px for "_s.arg(width) + texts[0]));
        if (!band.isEmpty()) {
            // For example "5 GHz" becomes "5", U+00A0, "GHz"; each of the three texts must hold
            // that form and never the one with an ordinary space, so each must name the band.
            const QString joined = QString(band).replace(u' ', QChar::Nbsp);
            for (const QString& text : std::as_const(texts)) {
                QVERIFY2(!text.contains(band), qPrintable(text));
                QVERIFY2(text.contains(joined), qPrintable(text));
            }
        }
    }

    // The stand-in of tests and of a model without a user interface: answers in order, refuses
    // once the answers are used up, shows nothing.
    void queueAnswersInOrderAndRecords()
    {
        // Two answers queued: the first ask gets true, the second false, and the third, with the
        // queue empty, false as well.
        QueuedConfirmer confirmer;
        confirmer.enqueue(true);
        confirmer.enqueue(false);
        QVERIFY(confirmer.ask(u"A"_s, u"a"_s, u"Neu starten"_s));
        QVERIFY(!confirmer.ask(u"B"_s, u"b"_s, u"Löschen"_s));
        QVERIFY(!confirmer.ask(u"C"_s, u"c"_s, u"Ausschalten"_s));
        // No window may have opened for any of the three questions.
        QVERIFY(!QApplication::activeModalWidget());
        const QList<QueuedConfirmer::Question> asked = confirmer.questions();
        // Every question is recorded in order, the refused third one included.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].title, u"A"_s);
        QCOMPARE(asked[0].text, u"a"_s);
        QCOMPARE(asked[0].button, u"Neu starten"_s);
        QCOMPARE(asked[2].title, u"C"_s);
    }
};

QTEST_MAIN(TestConfirmDialog)
#include "TestConfirmDialog.moc"
