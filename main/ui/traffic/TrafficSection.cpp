#include "ui/traffic/TrafficSection.h"

#include "model/FritzModel.h"
#include "model/Settings.h"
#include "ui/traffic/LiveTrafficView.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/traffic/VolumesView.h"
#include "ui/traffic/WeekTrafficView.h"
#include "ui/widgets/SegmentedPicker.h"
#include "ui/widgets/ViewRefresh.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shows one of three traffic views, chosen by a tab number stored in Settings. The picker writes
// the choice to Settings. showTab() reads it back, checks the matching segment, makes the wanted
// view on first use and hides the others. Changes to the tab key, from here or elsewhere, are
// scheduled through the ViewRefresh, and so is the first build.
TrafficSection::TrafficSection(FritzModel& m, QWidget* parent)
    : Section2(u"Traffic"_s, parent), m_model(m),
      m_picker(new SegmentedPicker({u"Live"_s, u"7 Tage"_s, u"Volumen"_s})),
      m_refresh(new ViewRefresh(this, [this] { showTab(); }))
{
    setObjectName(u"trafficSection"_s);
    m_picker->setObjectName(u"trafficPicker"_s);
    addWidget(m_picker);
    connect(m_picker, &SegmentedPicker::picked, this, [this](int index) {
        // Stored before showTab() runs, because showTab() reads the tab back from Settings rather
        // than taking the index.
        Settings::shared().setValue(TrafficRules::tabKey, index);
        showTab();
    });
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == TrafficRules::tabKey)
            m_refresh->schedule();
    });
    // Nothing is built before the section is first shown.
    m_refresh->schedule();
}

template <class View> View* TrafficSection::made(View*& view)
{
    if (!view) {
        // Made with the model only, then added to the section; later calls return the same view.
        view = new View(m_model);
        addWidget(view);
    }
    return view;
}

void TrafficSection::showTab()
{
    // A missing key reads as 0, the live view. A stored 3 or -1 shows the volumes with no segment
    // checked.
    const int tab = Settings::shared().value(TrafficRules::tabKey, 0).toInt();
    m_picker->setCurrent(TrafficRules::segment(tab));
    QWidget* wanted = nullptr;
    switch (TrafficRules::view(tab)) {
    case TrafficRules::View::Live:
        wanted = made(m_live);
        break;
    case TrafficRules::View::Week:
        wanted = made(m_week);
        break;
    case TrafficRules::View::Volumes:
        wanted = made(m_volumes);
        break;
    }
    // Views not yet made are null and skipped; each made view is visible only if it is the wanted
    // one.
    for (QWidget* view : std::initializer_list<QWidget*>{m_live, m_week, m_volumes})
        if (view)
            view->setVisible(view == wanted);
}
