/*
 * Records each question, then answers with the next queued value, or false when the queue is
 * empty.
 */
#include "model/QueuedConfirmer.h"

bool QueuedConfirmer::ask(const QString& title, const QString& text, const QString& button)
{
    m_questions.append({title, text, button});
    return !m_answers.isEmpty() && m_answers.dequeue();
}
