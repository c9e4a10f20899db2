#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class Text;

// A titled block of a tab: the title upper-cased in small grey letters, an optional view at
// the right of the title, and the content below.
class Section2 : public QWidget
{
    Q_OBJECT
public:
    explicit Section2(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Puts `view` at the right end of the title row (the section takes it over).
    void setTrailing(QWidget* view);
    // The content column (spacing 5 below the title); add rows to it.
    QVBoxLayout* content() const { return m_content; }
    void addWidget(QWidget* widget);

private:
    Text* m_title;
    QHBoxLayout* m_titleRow;
    QVBoxLayout* m_content;
};
