#pragma once

#include <QList>
#include <QString>
#include <optional>

// The modal yes/no question that guards disruptive actions. GUI thread only.
namespace Confirm {

// Shows a modal warning with the action button `button` (first and default) and
// "Abbrechen"; true only when the user chose the action button. Blocks until answered.
bool ask(const QString& title, const QString& text, const QString& button);

// Test hook: while an answer is set, ask() shows nothing, records the question and returns
// that answer at once, so tests of the callers never block. std::nullopt restores the dialog
// and forgets the recorded questions.
void setAnswerForTesting(std::optional<bool> answer);

struct Question
{
    QString title;
    QString text;
    QString button;
};
// The questions asked since the answer was set, oldest first.
QList<Question> questionsForTesting();

} // namespace Confirm
