/*
 * Footer with the call monitor's status line and three buttons. refresh runs through a ViewRefresh
 * whenever the model's monitor state or internet state changes. status is a static mapping from
 * monitor state and router reachability to a text and a tone, with no widget involved. refresh
 * only writes its result into the status label.
 */
#include "ui/menu/MenuFooter.h"

#include "ui/desktop/RouterWeb.h"
#include "ui/look/DesignSize.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MenuFooter::MenuFooter(FritzModel& m, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent), m_model(m), m_status(new Text(Look::TextStyle::Caption))
{
    m_status->setObjectName(u"monitorState"_s);
    m_status->setWordWrap(true);
    auto* monitor = new QHBoxLayout;
    monitor->setSpacing(6);
    monitor->addWidget(new SymbolView(u"phone.connection"_s, Look::Tone::Primary, DesignSize::scaled(12)));
    monitor->addWidget(m_status, 1);

    auto* settings = new QPushButton(u"Einstellungen …"_s);
    settings->setObjectName(u"openSettings"_s);
    // The settings window is opened by name through the callback the owner passed in.
    connect(settings, &QPushButton::clicked, this, [openWindow] { openWindow(u"settings"_s); });
    auto* web = new QPushButton(u"FRITZ!Box öffnen"_s);
    web->setObjectName(u"openRouter"_s);
    // The host is read at click time, so the button always opens the model's current router
    // address.
    connect(web, &QPushButton::clicked, this, [this] { RouterWeb::open(m_model.host()); });
    auto* quit = new QPushButton(u"Beenden"_s);
    quit->setObjectName(u"quit"_s);
    // Quitting ends the whole application, not only the menu.
    connect(quit, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(settings);
    buttons->addWidget(web);
    // The stretch pushes the quit button to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(quit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(monitor);
    column->addLayout(buttons);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m_model, &FritzModel::monitorStateChanged);
    refresher->follow(&m_model, &FritzModel::internetChanged);
    refresh();
}

MenuFooter::Status MenuFooter::status(const CallMonitor::State& state, std::optional<bool> reachable)
{
    using Kind = CallMonitor::State::Kind;
    // A router that is gone refuses every port: dialling a code at a phone would not help.
    if (state == CallMonitor::State::serviceOff() && reachable == false)
        return {u"FRITZ!Box nicht erreichbar"_s, Look::Tone::Orange};
    switch (state.kind) {
    case Kind::Connecting:
        return {u"Anrufmonitor verbindet …"_s, Look::Tone::Primary};
    case Kind::Connected:
        return {u"Anrufmonitor aktiv"_s, Look::Tone::Green};
    case Kind::Stopped:
        return {u"Anrufmonitor gestoppt"_s, Look::Tone::Primary};
    case Kind::Failed:
        // A failed monitor shows its own message, in orange.
        return {state.message, Look::Tone::Orange};
    }
    // Reached only for a kind the switch does not name: empty text with the first tone, Primary.
    return {};
}

void MenuFooter::refresh()
{
    const Status shown = status(m_model.monitorState(), m_model.reachable());
    m_status->setText(shown.text);
    m_status->setTone(shown.tone);
}
