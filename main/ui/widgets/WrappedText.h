#pragma once

#include <QTextEdit>

// Plain text shown whole: it wraps anywhere, also inside a word, and grows by as many lines as
// it needs; selectable by mouse and keyboard, without frame, scroll bars or background of its
// own. Screen readers meet it as a line of text named by what it shows, as they meet a label.
class WrappedText : public QTextEdit
{
    Q_OBJECT
public:
    explicit WrappedText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return toPlainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
};
