#pragma once

#include <QImage>
#include <QWidget>

// A QR code on a white rounded square, as a phone camera reads it in any palette: every
// module a sharp square of whole device pixels, and a white quiet zone of at least four
// modules around the code.
class QRCodeView : public QWidget
{
    Q_OBJECT
public:
    explicit QRCodeView(QWidget* parent = nullptr);

    // `code`: the modules as square blocks of equal size, dark on light, with or without a
    // margin of its own.
    void setCode(const QImage& code);

    // Where the modules of `code` lie, read from its top-left finder pattern (seven modules
    // wide); a count of 0 when there is none.
    struct Grid
    {
        int margin = 0; // pixels before the first module
        int module = 0; // pixels per module
        int count = 0;  // modules per side
    };
    static Grid grid(const QImage& code);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_modules; // one pixel per module
};
