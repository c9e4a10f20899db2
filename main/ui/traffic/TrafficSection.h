#pragma once

#include "ui/widgets/Section2.h"

class FritzModel;
class LiveTrafficView;
class SegmentedPicker;
class ViewRefresh;
class VolumesView;
class WeekTrafficView;

// The traffic block of the overview: a picker between the live rates, the last seven days and
// the volumes, and the chosen view. A view is made when it is first shown, so its charts cost
// nothing before anyone looks; hidden views do no work when the model changes.
class TrafficSection : public Section2
{
    Q_OBJECT
public:
    explicit TrafficSection(FritzModel& m, QWidget* parent = nullptr);

    SegmentedPicker* picker() const { return m_picker; }
    // The views made so far; null until first shown.
    LiveTrafficView* liveView() const { return m_live; }
    WeekTrafficView* weekView() const { return m_week; }
    VolumesView* volumesView() const { return m_volumes; }

private:
    // Shows the view the stored tab names.
    void showTab();
    template <class View> View* made(View*& view);

    FritzModel& m_model;
    SegmentedPicker* m_picker;
    ViewRefresh* m_refresh;
    LiveTrafficView* m_live = nullptr;
    WeekTrafficView* m_week = nullptr;
    VolumesView* m_volumes = nullptr;
};
