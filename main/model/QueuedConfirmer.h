#pragma once

#include "model/Confirmer.h"

#include <QList>
#include <QQueue>

// Answers from a queue instead of asking anyone and records every question: the model's
// confirmer until the user interface installs its dialog, and the one tests script. With the
// queue empty it refuses, so nothing disruptive happens unasked.
class QueuedConfirmer : public Confirmer
{
public:
    struct Question
    {
        QString title;
        QString text;
        QString button;
    };

    bool ask(const QString& title, const QString& text, const QString& button) override;

    // The answer to the next question that finds no earlier answer waiting.
    void enqueue(bool answer) { m_answers.enqueue(answer); }
    // The questions asked so far, oldest first.
    const QList<Question>& questions() const { return m_questions; }

private:
    QQueue<bool> m_answers;
    QList<Question> m_questions;
};
