#pragma once

#include <QWidget>

class QVBoxLayout;
class FormGroup;

// A section of the settings form: its header above a rounded group of rows, with a thin line
// between neighbouring rows.
class FormSection : public QWidget
{
    Q_OBJECT
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    // Adds `row` below the others (the section takes it over) and returns it.
    QWidget* addRow(QWidget* row);
    // A row with `label` on the left and `control` on the right.
    QWidget* addRow(const QString& label, QWidget* control);
    // A grey explanation in the caption style.
    QWidget* addCaption(const QString& text);

private:
    FormGroup* m_group;
};
