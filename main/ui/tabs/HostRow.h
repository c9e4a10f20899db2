#pragma once

#include "model/Records.h"
#include "ui/widgets/RowDelegate.h"

class FritzModel;
class HostFilter;
class HostListModel;
class QMenu;
struct HostItem;

// Draws one device of the home network: how it is connected, its name and addresses, the
// Wake-on-LAN button for a sleeping wired device and the watch star.
class HostRow : public RowDelegate
{
    Q_OBJECT
public:
    HostRow(FritzModel& model, const HostListModel& hosts, const HostFilter& filter,
            QObject* parent = nullptr);

    // The design's space between two rows, part of the upper one's height.
    static constexpr int designGap = 5;

    static QString interfaceSymbol(const QString& iface);
    // The address and, for a guest, "Gast", joined by " · ".
    static QString detail(const NetHost& host);
    static bool showsWake(const NetHost& host);
    // What the row shows, as a screen reader reads it: name, addresses, connection, state.
    static QString sentence(const HostItem& item);
    // The context menu: copy the address or the MAC, wake the device when it has a MAC.
    static QMenu* menu(FritzModel& model, const NetHost& host, QWidget* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    int rowHeight() const override;
    // The design's gap grown with the font, and at least what a focus ring around one row needs
    // to keep clear of its neighbours' text.
    int rowGap() const override;
    // Around the row's text, reaching into the gaps above and below it.
    QRect ringRect(const QRect& row) const override;

protected:
    QList<Button> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Parts
    {
        QRect symbol;
        QRect lines;
        QRect wake; // empty when the row shows no wake button
        QRect star;
    };
    Parts parts(const QRect& row, const NetHost& host) const;
    const HostItem& item(const QModelIndex& index) const;

    FritzModel& m_model;
    const HostListModel& m_hosts;
    const HostFilter& m_filter;
};
