#pragma once

#include <QPainterPath>
#include <QWidget>

// The translucent surface of the menu window and the call pop-up: the window colour at the
// stored opacity, in a rectangle with rounded corners. Its content goes in front of it (child
// widgets). Where no compositor runs it is opaque, as translucency would show black there.
// A change of the stored opacity repaints every backdrop at once. In a translucent window it asks
// the compositor to blur what lies behind its shape, where the compositor offers that.
class Backdrop : public QWidget
{
    Q_OBJECT
public:
    explicit Backdrop(QWidget* parent = nullptr) : Backdrop(0, parent) {}
    explicit Backdrop(qreal cornerRadius, QWidget* parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    // The opacity backdrops paint with: the stored one within 0 to 1, or 1 without a compositor.
    static double opacity();
    // Lets what lies behind `window` show through its backdrops where a compositor runs. Call it
    // before the window is first shown.
    static void prepareWindow(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QPainterPath outline() const;

private:
    void askForBlur();

    qreal m_cornerRadius;
};
