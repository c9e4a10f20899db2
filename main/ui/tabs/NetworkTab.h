#pragma once

#include "ui/desktop/OpenWindow.h"

#include <QList>
#include <QWidget>

class FritzModel;
class HostFilter;
class HostListModel;
class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class RowList;
class Section2;
class Text;
class WLANRow;

// The "Netz" tab: the router's WLANs with their switches and QR codes, and the devices of the
// home network with a search and a filter for inactive ones.
class NetworkTab : public QWidget
{
    Q_OBJECT
public:
    NetworkTab(FritzModel& model, OpenWindow openWindow, QWidget* parent = nullptr);

    static QString devicesTitle(int active, qsizetype total);

private:
    QWidget* wlanSection();
    QWidget* deviceSection();
    void showHostMenu(const QPoint& at);
    void refresh();

    FritzModel& m_model;
    OpenWindow m_openWindow;
    Text* m_loading;
    QVBoxLayout* m_wlanColumn;
    QList<WLANRow*> m_wlanRows;
    Section2* m_devices;
    QLineEdit* m_search;
    QCheckBox* m_onlyActive;
    HostListModel* m_hosts;
    HostFilter* m_filter;
    RowList* m_hostList;
};
