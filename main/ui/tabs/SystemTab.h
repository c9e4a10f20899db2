#pragma once

#include "ui/desktop/OpenWindow.h"
#include "ui/look/Look.h"

#include <QList>
#include <QWidget>

class FritzModel;
class OutageRow;
class QProgressBar;
class Row;
class Section2;
class SymbolButton;
class Text;

// The tab "System": the firmware and an offered update, the newest internet outages, this
// month's use of the data limit, and the maintenance actions (event log, reconnect, reboot).
class SystemTab : public QWidget
{
    Q_OBJECT
public:
    SystemTab(FritzModel& model, OpenWindow openWindow, QWidget* parent = nullptr);

    static constexpr int shownOutages = 6;

    // Decimal gigabytes used this month against a limit of `limitGB` (1 or more).
    static Look::Tone limitTone(double usedGB, int limitGB);
    static double limitFraction(double usedGB, int limitGB);
    static QString limitText(double usedGB, int limitGB);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshLimit();
    void applyLimitTone();

    FritzModel& m_model;
    OpenWindow m_openWindow;
    Look::Tone m_limitTone = Look::Tone::Accent;

    Row* m_installed;
    QWidget* m_update;
    Text* m_updateText;
    QWidget* m_current;
    SymbolButton* m_clear;
    Text* m_noOutages;
    QList<OutageRow*> m_outages;
    Section2* m_limit;
    QProgressBar* m_limitBar;
    Text* m_limitText;
    QWidget* m_actions;
};
