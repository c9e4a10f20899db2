#include "model/Confirm.h"

#include <QMessageBox>
#include <QPushButton>

namespace Confirm {

namespace {
std::optional<bool> testAnswer;
QList<Question> testQuestions;
} // namespace

bool ask(const QString& title, const QString& text, const QString& button)
{
    if (testAnswer) {
        testQuestions.append({title, text, button});
        return *testAnswer;
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(title);
    box.setInformativeText(text);
    // Texts can carry router data (a WLAN's name): never interpret them as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* action = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(action);
    // A tray application has no window in front; the question must not hide behind others.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == action;
}

void setAnswerForTesting(std::optional<bool> answer)
{
    testAnswer = answer;
    testQuestions.clear();
}

QList<Question> questionsForTesting()
{
    return testQuestions;
}

} // namespace Confirm
