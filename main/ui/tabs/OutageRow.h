#pragma once

#include "model/Records.h"

#include <QWidget>

class SymbolView;
class Text;

// One internet outage: a bolt (red while it lasts), its start, and how long it lasted.
class OutageRow : public QWidget
{
    Q_OBJECT
public:
    explicit OutageRow(QWidget* parent = nullptr);

    void setOutage(const Outage& outage);

    // "läuft" while the outage lasts, else its length, "< 1 Min" below a minute.
    static QString durationText(const Outage& outage);

private:
    std::optional<Outage> m_outage;
    SymbolView* m_symbol;
    Text* m_start;
    Text* m_duration;
};
