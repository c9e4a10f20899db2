#pragma once

#include <QWidget>

class FritzModel;
class Row;
class Section2;
class StatusDot;
class Text;
class TrafficSection;

// The first tab of the menu: whether the router and the internet link are up, the line, the
// traffic, and at a glance the active devices, new messages and the last outage.
class OverviewTab : public QWidget
{
    Q_OBJECT
public:
    explicit OverviewTab(FritzModel& m, QWidget* parent = nullptr);

private:
    void refresh();
    void refreshInternet();
    void refreshGlance();

    FritzModel& m_model;
    QWidget* m_unreachable;
    Text* m_unreachableText;
    Row* m_status;
    StatusDot* m_statusDot;
    Text* m_statusText;
    Row* m_onlineSince;
    Row* m_externalIP;
    Row* m_access;
    TrafficSection* m_traffic;
    Section2* m_glance;
    Row* m_activeDevices;
    Row* m_tam;
    Row* m_lastOutage;
};
