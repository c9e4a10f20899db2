#pragma once

#include <QWidget>

class FritzModel;
class TrackingNote;
class VolumePair;

// Received and sent volumes for today, yesterday, this and last month, and since the router
// last started.
class VolumesView : public QWidget
{
    Q_OBJECT
public:
    explicit VolumesView(FritzModel& m, QWidget* parent = nullptr);

private:
    void refresh();

    FritzModel& m_model;
    VolumePair* m_today;
    VolumePair* m_yesterday;
    VolumePair* m_thisMonth;
    VolumePair* m_lastMonth;
    VolumePair* m_sinceRestart;
    TrackingNote* m_note;
};
