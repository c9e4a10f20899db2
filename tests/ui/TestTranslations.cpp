/*
 * Checks that installing the German translations switches Qt's standard button texts and the date
 * formatting to German, even though the default locale is set to US English first.
 */
#include "ui/app/Translations.h"
#include "ui/look/DateText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Qt's own buttons and the dates speak German even for a user whose locale is English.
    void germanWhateverTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QMessageBox before;
        before.setStandardButtons(QMessageBox::Cancel);
        // This baseline English text shows that the German text checked later comes from
        // installGerman and not from the locale.
        QCOMPARE(before.button(QMessageBox::Cancel)->text(), u"Cancel"_s);

        QVERIFY(Translations::installGerman(*qApp));
        QMessageBox after;
        after.setStandardButtons(QMessageBox::Cancel | QMessageBox::Close);
        QCOMPARE(after.button(QMessageBox::Cancel)->text(), u"Abbrechen"_s);
        QCOMPARE(after.button(QMessageBox::Close)->text(), u"Schließen"_s);
        // 14 December 2026 at 17:32 is expected with the day first, the abbreviated month "Dez."
        // and a 24-hour time.
        QCOMPARE(DateText::abbreviatedWithTime(QDateTime(QDate(2026, 12, 14), QTime(17, 32))),
                 u"14. Dez. 2026, 17:32"_s);
    }
};

QTEST_MAIN(TestTranslations)
#include "TestTranslations.moc"
