#pragma once

#include "ui/look/Look.h"

#include <QAbstractButton>

// A link standing in text: underlined in the link colour, one Tab stop with the focus ring
// around it, pressed by a click, by Return (which it keeps from the window's default button)
// or by Space. Screen readers meet it as a link.
class LinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkButton(const QString& text, Look::TextStyle style = Look::TextStyle::Body,
                        QWidget* parent = nullptr);

    // Room around the text for the focus ring: texts above and below that are to line up with
    // the link's are moved in by as much.
    static constexpr int ringRoom = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
