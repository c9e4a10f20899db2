#include "ui/widgets/WrappedText.h"

#include "ui/widgets/Accessibility.h"

#include <QTextDocument>
#include <QtMath>
#include <memory>

namespace {
class ReadText : public QAccessibleWidget
{
public:
    explicit ReadText(WrappedText* text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const WrappedText*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    // Its viewport and scroll bars are no parts of the text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// The document laid out `width` wide; -1 for one line per paragraph.
QSizeF laidOut(const QTextDocument* document, qreal width)
{
    const std::unique_ptr<QTextDocument> copy(document->clone());
    copy->setTextWidth(width);
    return copy->size();
}
} // namespace

WrappedText::WrappedText(QWidget* parent) : QTextEdit(parent)
{
    Accessibility::describe<WrappedText, ReadText>();
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWordWrapMode(QTextOption::WrapAnywhere);
    document()->setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const QString& text)
{
    if (text == toPlainText())
        return;
    setPlainText(text);
    updateGeometry();
}

QSize WrappedText::sizeHint() const
{
    // One line as long as the text.
    const int width = qCeil(laidOut(document(), -1).width());
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const
{
    // A character a line; the height follows the width the layout gives.
    return {fontMetrics().maxWidth(), qCeil(laidOut(document(), -1).height())};
}

int WrappedText::heightForWidth(int width) const
{
    return qCeil(laidOut(document(), width).height());
}
