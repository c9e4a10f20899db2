#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>

class FritzModel;
class QSystemTrayIcon;
class QWidget;

// The tray icon: the state symbol and, with "showRateInMenuBar" and no active call, the down
// and up rates beside it. The tooltip always carries the whole text, because only a tray that
// embeds the icon's own window (X11) lets it be wider than a square; status-notifier hosts
// squeeze every icon into a square, so there the symbol stands alone.
class MenuBarLabel : public QObject
{
    Q_OBJECT
public:
    MenuBarLabel(FritzModel& model, QSystemTrayIcon& tray, QObject* parent = nullptr);

    struct State
    {
        bool ringing = false;
        bool activeCall = false;
        std::optional<bool> online;
        std::optional<bool> reachable;
        int newTAMCount = 0;
    };
    // The symbol of the first rule that applies: ringing, call, new messages, fine, trouble.
    static QString symbol(const State& state);
    // "↓" + short down rate + " ↑" + short up rate.
    static QString rateText(double down, double up);

    // What the label shows. `rates` is empty where the symbol stands alone.
    struct Face
    {
        QString symbol;
        QString rates;
        QString toolTip;
        bool operator==(const Face&) const = default;
    };
    static Face face(const FritzModel& model);

    // The picture of `symbol` with `rates` (if any) beside it, `height` device-independent
    // pixels high, in `tint`.
    static QPixmap draw(const QString& symbol, const QString& rates, int height, const QColor& tint,
                        qreal devicePixelRatio);
    // The symbol colour that reads on a panel of colour `panel`.
    static QColor tint(const QColor& panel);

public slots:
    // Called after the tray icon was shown: finds the X11 tray's window for it, which then
    // gets the picture's width, and reads the panel's colour behind it.
    void trayShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void update();
    void samplePanel();

    struct Drawn
    {
        QString symbol;
        QString rates;
        int height = 0;
        QColor tint;
        qreal devicePixelRatio = 0;
        bool operator==(const Drawn&) const = default;
    };

    FritzModel& m_model;
    QSystemTrayIcon& m_tray;
    // The tray's own window for the icon where an X11 tray embeds it; null elsewhere.
    QPointer<QWidget> m_embedded;
    std::optional<QColor> m_panel; // behind the embedded icon, once read
    QTimer m_panelTimer;
    std::optional<Drawn> m_drawn;
    bool m_pending = false;
};
