#pragma once

#include <QWidget>

// A top-level window with backdrops (the menu, the call pop-up). Where the desktop blurs what
// lies behind windows it is translucent, so its backdrops show the blurred desktop through the
// stored opacity; elsewhere it is opaque. The desktop is asked each time the window is shown: a
// compositor may have started or stopped meanwhile.
class BackdropWindow : public QWidget
{
    Q_OBJECT
public:
    explicit BackdropWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Whether the desktop shows through the window's backdrops.
    bool isSeeThrough() const { return testAttribute(Qt::WA_TranslucentBackground); }
    void setVisible(bool visible) override;

protected:
    // Asks the desktop again, while the window is hidden; a changed answer takes a new native
    // window, as its kind of pixels is chosen when it is made.
    void followDesktop();
    // After the window turned translucent or opaque.
    virtual void seeThroughChanged() {}
};
