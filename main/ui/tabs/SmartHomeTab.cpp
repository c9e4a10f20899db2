/*
 * Keeps one SmartRow per smart-home device in a scroll area and reuses rows across refreshes.
 * refresh() matches each device to a row by key, updates the rows it finds, creates the missing
 * ones and deletes those whose key has gone. It reorders the layout only when the order has
 * changed.
 */
#include "ui/tabs/SmartHomeTab.h"

#include "model/FritzModel.h"
#include "ui/look/DesignSize.h"
#include "ui/tabs/SmartRow.h"
#include "ui/widgets/FittingScrollArea.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/ViewRefresh.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SmartHomeTab::SmartHomeTab(FritzModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_scroll(new FittingScrollArea), m_rows(new QVBoxLayout)
{
    auto* list = new QWidget;
    list->setObjectName(u"rows"_s);
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(DesignSize::scaled(rowSpacing));

    m_scroll->setObjectName(u"list"_s);
    m_scroll->setView(list);

    auto* section = new Section2(u"Smart Home"_s);
    section->addWidget(m_scroll);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(section);
    column->addStretch(1);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::smartHomeChanged);
    refresh();
}

int SmartHomeTab::listHeight(qsizetype count)
{
    // For example, 3 devices are 3 scaled pitches high, capped at the scaled 380.
    return int(std::min<qsizetype>(DesignSize::scaled(rowPitch) * count, DesignSize::scaled(380)));
}

void SmartHomeTab::refresh()
{
    const auto& devices = m_model.smartDevices();
    QHash<QString, SmartRow*> byKey;
    QList<SmartRow*> order;
    QHash<QString, int> seen;
    for (const SmartDevice& device : devices) {
        // A router that repeats an identifier still gets one row per device.
        const QString key = device.id() + u'\n' + QString::number(seen[device.id()]++);
        // take() removes a matched row from the old map, so whatever is left there afterwards has
        // no device.
        SmartRow* row = m_byKey.take(key);
        if (row)
            row->setDevice(device);
        else {
            row = new SmartRow(m_model, device);
            // Rows share the list's height, so a short list has no blank band below.
            row->setMinimumHeight(DesignSize::scaled(rowPitch) - DesignSize::scaled(rowSpacing));
        }
        row->setObjectName(u"row-"_s + device.id());
        byKey.insert(key, row);
        order.append(row);
    }
    for (SmartRow* gone : std::as_const(m_byKey))
        delete gone;
    if (order != m_order) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            // New rows are not yet in the layout, so removing them does nothing and insertWidget()
            // adds them at their place.
            m_rows->removeWidget(order[i]);
            m_rows->insertWidget(int(i), order[i]);
        }
    }
    m_byKey = std::move(byKey);
    m_order = std::move(order);
    // Sized for all devices; the scroll area scrolls once the cap is reached.
    m_scroll->setFixedHeight(listHeight(devices.size()));
}
