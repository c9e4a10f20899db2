#pragma once

#include <QWidget>

class QHBoxLayout;
class Text;

// A line of a section: the label in grey on the left, the value on the right, in the callout
// style.
class Row : public QWidget
{
    Q_OBJECT
public:
    // With a plain text value, reachable through valueText(); a value too long for the row ends
    // in "…".
    explicit Row(const QString& label, QWidget* parent = nullptr);
    // With `value` as the value (the row takes it over).
    Row(const QString& label, QWidget* value, QWidget* parent = nullptr);

    // The value for a row made with a text value; null otherwise.
    Text* valueText() const { return m_text; }
    // Shorthand for valueText()->setText().
    void setValue(const QString& text);

private:
    Text* m_text = nullptr;
};
