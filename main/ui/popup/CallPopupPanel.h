#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

class CallPopupView;
class FritzModel;
class PanelWindow;
class QPropertyAnimation;
class QRect;
class QSize;
class QWidget;

// The floating panel that announces calls, in the top-right corner of the primary screen's work
// area; it never takes the keyboard focus from the application the user works in. It follows
// the show and hide requests of a model's pop-up controller, fading in and out. The window is
// made at the first request to show and kept.
class CallPopupPanel : public QObject
{
    Q_OBJECT
public:
    explicit CallPopupPanel(FritzModel& model, QObject* parent = nullptr);
    ~CallPopupPanel() override;

    // Shows the panel, placed and faded in afresh; the model of the first call stays its model.
    void show(FritzModel& model);
    // Fades the panel out and takes it off the screen; nothing before the first show.
    void hide();

    // Null until the first show.
    QWidget* window() const;
    CallPopupView* view() const { return m_view; }
    // Where the panel's top-left corner goes: 16 left of and 12 below the top-right corner; its
    // window's shadow or edge lies around it.
    static QPoint origin(const QRect& available, const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create(FritzModel& model);

    std::unique_ptr<PanelWindow> m_window;
    CallPopupView* m_view = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    QPoint m_grab; // where a drag took hold, relative to the window
};
