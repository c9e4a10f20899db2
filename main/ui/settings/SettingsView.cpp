#include "ui/settings/SettingsView.h"

#include "model/FritzModel.h"
#include "model/MacContacts.h"
#include "model/RouterText.h"
#include "model/Settings.h"
#include "ui/desktop/Autostart.h"
#include "ui/look/DesignSize.h"
#include "ui/settings/AboutRow.h"
#include "ui/settings/AppearanceSettings.h"
#include "ui/settings/FormSection.h"
#include "ui/widgets/FlowText.h"
#include "ui/widgets/ScrollingWheel.h"
#include "ui/widgets/Stepper.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/TimePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QString standardPhone = QStringLiteral("Standard der FRITZ!Box");
// Blanks and tabs count as white space here; line breaks do not.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

// A row of `widgets`; a null entry stands for the flexible space.
QWidget* lineOf(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        if (widget)
            line->addWidget(widget);
        else
            line->addStretch(1);
    }
    return row;
}

// Button texts show "&" as it stands instead of taking it for a keyboard shortcut.
QString literal(QString text)
{
    return text.replace(u'&', u"&&"_s);
}

QLineEdit* field(const QString& name, const QString& placeholder)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setFixedWidth(DesignSize::scaled(260));
    return edit;
}
} // namespace

SettingsView::SettingsView(FritzModel& m, QWidget* parent) : QWidget(parent), m_model(m)
{
    setWindowTitle(u"Zorvane Einstellungen"_s);
    setFixedWidth(sizeHint().width());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    FormSection* appearance = new AppearanceSettings;
    auto* about = new FormSection(u"Über Zorvane"_s);
    about->addRow(new AboutRow);
    for (FormSection* section : {accessSection(), callsSection(), quietSection(), homeSection(), appearance,
                                 about, generalSection()})
        column->addWidget(section);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    // Tab goes through the controls; the area scrolls to each by itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    ScrollingWheel::install(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(scroll);

    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        for (const auto& refresh : m_bound.values(key))
            refresh();
    });
    connect(&m_model, &FritzModel::phonesChanged, this, &SettingsView::refreshPhones);
    connect(&m_model, &FritzModel::restartSettled, this, &SettingsView::showOutcome);
    connect(&m_model, &FritzModel::passwordStored, this, &SettingsView::showStored);
    connect(&m_model, &FritzModel::accessChanged, this, &SettingsView::fillPassword);
}

QSize SettingsView::sizeHint() const
{
    return {DesignSize::scaled(designedSize.width()), DesignSize::scaled(designedSize.height())};
}

FormSection* SettingsView::accessSection()
{
    auto* section = new FormSection(u"FRITZ!Box"_s);
    m_host = field(u"host"_s, FritzModel::defaultHost());
    m_user = field(u"user"_s, u"z. B. fritz1234"_s);
    m_password = field(u"password"_s, {});
    m_password->setEchoMode(QLineEdit::Password);
    section->addRow(u"Adresse"_s, m_host);
    section->addRow(u"Benutzername"_s, m_user);
    section->addRow(u"Kennwort"_s, m_password);
    for (QLineEdit* edit : {m_host, m_user, m_password})
        connect(edit, &QLineEdit::textChanged, this, [this] { setSaved(false); });
    section->addCaption(
        u"Benutzer anlegen unter System › FRITZ!Box-Benutzer (Rechte: FRITZ!Box-Einstellungen, "
        "Sprachnachrichten/Telefonie, Smart Home). Unter Heimnetz › Netzwerk › "
        "Netzwerkeinstellungen muss „Zugriff für Anwendungen zulassen“ aktiv sein."_s);

    // Breaks inside an address too long for a line, which would otherwise widen the form.
    m_saved = new FlowText(u"Gespeichert"_s, Look::TextStyle::Caption, Look::Tone::Green);
    m_saved->setObjectName(u"saved"_s);
    m_saved->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // All the room left of the button, so the status wraps only when it is longer than that;
    // kept while hidden, so the button stays at the right.
    QSizePolicy room(QSizePolicy::Expanding, QSizePolicy::Preferred);
    room.setHeightForWidth(true);
    room.setRetainSizeWhenHidden(true);
    m_saved->setSizePolicy(room);
    m_saved->hide();
    m_save = new QPushButton(literal(u"Speichern & verbinden"_s));
    m_save->setObjectName(u"save"_s);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &SettingsView::save);
    // The window's default button: Return on a field or a switch saves. A focused button or link
    // keeps Return for itself, as in a dialog.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, m_save, &QPushButton::click);
    section->addRow(lineOf({m_saved, m_save}));
    return section;
}

FormSection* SettingsView::callsSection()
{
    auto* section = new FormSection(u"Anrufe"_s);
    addToggle(section, u"Pop-up bei eingehenden Anrufen"_s, u"popupIncoming"_s, &FritzModel::popupIncoming,
              &FritzModel::setPopupIncoming);
    addToggle(section, u"Pop-up bei ausgehenden Anrufen"_s, u"popupOutgoing"_s, &FritzModel::popupOutgoing,
              &FritzModel::setPopupOutgoing);
    QCheckBox* contacts = addToggle(section, u"Namen & Fotos aus den Kontakten"_s, u"useMacContacts"_s,
                                    &FritzModel::useMacContacts, &FritzModel::setUseMacContacts);
    connect(contacts, &QCheckBox::clicked, this, [](bool on) {
        if (on)
            MacContacts::requestAccess();
    });
    addToggle(section, u"Mitteilung bei neuer AB-Nachricht"_s, u"notifyTAM"_s, &FritzModel::notifyTAM,
              &FritzModel::setNotifyTAM);

    m_phone = new QComboBox;
    m_phone->setObjectName(u"dialPhone"_s);
    m_phone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_phone, &QComboBox::activated, this,
            [this](int index) { m_model.setDialPhone(m_phone->itemData(index).toString()); });
    section->addRow(u"Telefon für Wählhilfe"_s, m_phone);
    refreshPhones();
    bind(u"dialPhone"_s, [this] { refreshPhones(); });

    section->addCaption(u"Anrufmonitor aktivieren: an einem Telefon #96*5* wählen. Wählhilfe aktivieren: "
                        "Telefonie › Anrufe › Wählhilfe."_s);
    auto* test = new QPushButton(u"Test-Anruf simulieren"_s);
    test->setObjectName(u"simulateCall"_s);
    connect(test, &QPushButton::clicked, this, [this] { m_model.simulateCall(); });
    section->addRow(lineOf({test, nullptr}));
    return section;
}

FormSection* SettingsView::quietSection()
{
    auto* section = new FormSection(u"Nicht stören"_s);
    addToggle(section, u"Jetzt nicht stören"_s, u"dndManual"_s, &FritzModel::dndManual,
              &FritzModel::setDndManual);
    addToggle(section, u"Zeitgesteuert"_s, u"dndScheduled"_s, &FritzModel::dndScheduled,
              &FritzModel::setDndScheduled);
    QList<QWidget*> pickerRows;
    for (auto [label, key, get, set] :
         {std::tuple{u"Von"_s, u"dndFrom"_s, &FritzModel::dndFrom, &FritzModel::setDndFrom},
          std::tuple{u"Bis"_s, u"dndTo"_s, &FritzModel::dndTo, &FritzModel::setDndTo}}) {
        auto* picker = new TimePicker;
        picker->setObjectName(key);
        connect(picker, &QTimeEdit::timeChanged, this,
                [this, set](QTime time) { (m_model.*set)(minutesOfDay(time)); });
        pickerRows << section->addRow(label, picker);
        bind(key, [this, picker, get] {
            const QSignalBlocker quiet(picker);
            picker->setTime(timeOfDay((m_model.*get)()));
        });
    }
    bind(u"dndScheduled"_s, [this, pickerRows] {
        for (QWidget* row : pickerRows)
            row->setVisible(m_model.dndScheduled());
    });
    section->addCaption(u"Unterdrückt Pop-ups und Mitteilungen zu Anrufen. Anrufe erscheinen weiter in der "
                        "Liste."_s);
    return section;
}

FormSection* SettingsView::homeSection()
{
    auto* section = new FormSection(u"Heimnetz & System"_s);
    addToggle(section, u"Mitteilung bei neuen Geräten"_s, u"notifyNewDevices"_s,
              &FritzModel::notifyNewDevices, &FritzModel::setNotifyNewDevices);
    addToggle(section, u"Mitteilung bei Internet-Ausfall"_s, u"notifyInternet"_s, &FritzModel::notifyInternet,
              &FritzModel::setNotifyInternet);
    addToggle(section, u"Mitteilung bei FRITZ!OS-Update"_s, u"notifyUpdate"_s, &FritzModel::notifyUpdate,
              &FritzModel::setNotifyUpdate);

    auto* label = new Text(Look::TextStyle::Body);
    label->setObjectName(u"monthlyLimitLabel"_s);
    auto* stepper = new Stepper(0, 5000, 50);
    stepper->setObjectName(u"monthlyLimitGB"_s);
    stepper->setAccessibleName(u"Monatliches Datenlimit"_s);
    connect(stepper, &Stepper::stepped, this, [this](int limit) { m_model.setMonthlyLimitGB(limit); });
    bind(u"monthlyLimitGB"_s, [this, label, stepper] {
        const int limit = m_model.monthlyLimitGB();
        const QString shown = limit == 0 ? u"aus"_s : u"%1 GB"_s.arg(limit);
        stepper->setValue(limit, shown);
        label->setText(u"Monatliches Datenlimit: "_s + shown);
    });
    section->addRow(lineOf({label, nullptr, stepper}));
    return section;
}

FormSection* SettingsView::generalSection()
{
    auto* section = new FormSection(u"Allgemein"_s);
    addToggle(section, u"Datenrate in der Leiste anzeigen"_s, u"showRateInMenuBar"_s,
              &FritzModel::showRateInMenuBar, &FritzModel::setShowRateInMenuBar);
    m_launchAtLogin = new QCheckBox(u"Bei Anmeldung starten"_s);
    m_launchAtLogin->setObjectName(u"launchAtLogin"_s);
    m_launchAtLogin->setChecked(Autostart::isEnabled());
    connect(m_launchAtLogin, &QCheckBox::clicked, this, &SettingsView::switchLaunchAtLogin);
    section->addRow(m_launchAtLogin);
    return section;
}

QCheckBox* SettingsView::addToggle(FormSection* section, const QString& text, const QString& key,
                                   bool (FritzModel::*get)() const, void (FritzModel::*set)(bool))
{
    auto* toggle = new QCheckBox(literal(text));
    toggle->setObjectName(key);
    connect(toggle, &QCheckBox::clicked, this, [this, set](bool on) { (m_model.*set)(on); });
    bind(key, [this, toggle, get] { toggle->setChecked((m_model.*get)()); });
    section->addRow(toggle);
    return toggle;
}

void SettingsView::bind(const QString& key, std::function<void()> refresh)
{
    refresh();
    m_bound.insert(key, std::move(refresh));
}

QTime SettingsView::timeOfDay(int minutes)
{
    const QTime time(minutes / 60, minutes % 60);
    return time.isValid() ? time : QTime::currentTime();
}

int SettingsView::minutesOfDay(QTime time)
{
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

void SettingsView::showEvent(QShowEvent* event)
{
    // Opened again, not merely restored by the window system: start from what is stored.
    if (!event->spontaneous()) {
        reload();
        m_launchAtLogin->setChecked(Autostart::isEnabled());
    }
    QWidget::showEvent(event);
}

void SettingsView::reload()
{
    m_host->setText(m_model.host());
    m_user->setText(m_model.user());
    m_password->setText(m_model.password());
    if (FritzModel::sampleMode) {
        m_host->setText(FritzModel::defaultHost());
        m_user->setText(u"fritz4711"_s);
        m_password->setText(u"Kennwort1"_s);
    }
}

void SettingsView::fillPassword()
{
    // The stored password may come after the window opened; a field the user has edited keeps
    // what the user typed.
    if (m_password->isModified() || FritzModel::sampleMode || m_password->text() == m_model.password())
        return;
    const QSignalBlocker notAnEdit(m_password);
    m_password->setText(m_model.password());
}

void SettingsView::save()
{
    // An untouched field holds the stored password, or nothing while the store has not answered:
    // only what the user typed or emptied is written, and a password the store refused is offered
    // to it again.
    const bool storing = m_password->isModified() || m_model.passwordUnsaved();
    // Before the write, whose failure may be known at once.
    setSaved(true, storing);
    const QString host = m_host->text();
    m_model.setHost(trimmedBlanks(host).isEmpty() ? FritzModel::defaultHost() : host);
    m_model.setUser(m_user->text());
    if (storing) {
        m_password->setModified(false);
        m_model.setPassword(m_password->text());
    }
    m_model.restart();
}

void SettingsView::setSaved(bool saved, bool storing)
{
    m_awaitingOutcome = saved;
    m_awaitingStore = saved && storing;
    m_outcomeHeld = false;
    // Says nothing of success while the store has not confirmed the password.
    if (saved && !storing)
        showStatus(u"Gespeichert"_s, Look::Tone::Green);
    else
        m_saved->hide();
}

void SettingsView::showOutcome()
{
    if (!m_awaitingOutcome)
        return;
    if (m_awaitingStore) {
        m_outcomeHeld = true;
        return;
    }
    // The button promised a connection: say whether it came about, in the words of its failure.
    // Without a password it is only half made; one that the store brings later makes the rest, and
    // this status then follows.
    m_awaitingOutcome = !m_model.hasPassword();
    if (m_model.reachable() == false)
        showStatus(u"FRITZ!Box nicht erreichbar ("_s + m_model.host() + u')', Look::Tone::Orange);
    else if (const std::optional<QString>& refused = m_model.authError())
        showStatus(*refused, Look::Tone::Orange);
    else if (!m_model.hasPassword())
        showStatus(u"Verbunden, ohne Kennwort"_s, Look::Tone::Orange);
    else
        showStatus(u"Verbunden"_s, Look::Tone::Green);
}

void SettingsView::showStored(bool stored)
{
    if (!std::exchange(m_awaitingStore, false))
        return;
    if (!stored) {
        // Stays, whatever the connection does: the password is gone once the program ends.
        m_awaitingOutcome = false;
        showStatus(u"Kennwort nicht gespeichert"_s, Look::Tone::Orange);
    } else if (std::exchange(m_outcomeHeld, false)) {
        showOutcome();
    } else {
        showStatus(u"Gespeichert"_s, Look::Tone::Green);
    }
}

void SettingsView::showStatus(const QString& text, Look::Tone tone)
{
    m_saved->setText(text);
    m_saved->setTone(tone);
    m_saved->show();
}

void SettingsView::refreshPhones()
{
    QStringList names{QString()};
    names << m_model.phones();
    QStringList shown;
    for (int i = 0; i < m_phone->count(); ++i)
        shown << m_phone->itemData(i).toString();
    if (shown != names) {
        const QSignalBlocker quiet(m_phone);
        m_phone->clear();
        m_phone->addItem(standardPhone, QString());
        // No wider than the first entry, whatever names the router sends: longer ones end in "…".
        const int room = m_phone->fontMetrics().horizontalAdvance(standardPhone);
        for (const QString& name : m_model.phones()) {
            m_phone->addItem(
                m_phone->fontMetrics().elidedText(RouterText::oneLine(name), Qt::ElideRight, room), name);
        }
    }
    // A phone that is not (yet) in the list matches no entry; the stored name stays.
    m_phone->setCurrentIndex(m_phone->findData(m_model.dialPhone()));
}

void SettingsView::switchLaunchAtLogin(bool on)
{
    const bool done = on ? Autostart::enable(QCoreApplication::applicationFilePath()) : Autostart::disable();
    if (done)
        return;
    const bool enabled = Autostart::isEnabled();
    m_launchAtLogin->setChecked(enabled);
    // Setting the switch back is a change of its own, carried out as the user's would be.
    if (enabled != on)
        switchLaunchAtLogin(enabled);
}
