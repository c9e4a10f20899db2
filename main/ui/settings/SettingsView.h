#pragma once

#include "ui/look/Look.h"

#include <QMultiHash>
#include <QTime>
#include <QWidget>
#include <functional>

class FormSection;
class FritzModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class Stepper;
class Text;

// The window "settings": the router's address and credentials, applied together by
// "Speichern & verbinden", and every other preference, stored the moment its control changes.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(FritzModel& m, QWidget* parent = nullptr);

    // The time pickers' view of a schedule end stored as minutes after midnight; a value
    // that forms no time of day shows the current time.
    static QTime timeOfDay(int minutes);
    static int minutesOfDay(QTime time);

    // Grown with a larger desktop font; lower where the screen is (the form scrolls).
    static constexpr QSize designedSize{480, 700};
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FormSection* accessSection();
    FormSection* callsSection();
    FormSection* quietSection();
    FormSection* homeSection();
    FormSection* generalSection();
    QCheckBox* addToggle(FormSection* section, const QString& text, const QString& key,
                         bool (FritzModel::*get)() const, void (FritzModel::*set)(bool));
    // Calls `refresh` now and whenever the setting `key` changes.
    void bind(const QString& key, std::function<void()> refresh);

    void reload();
    void fillPassword();
    void save();
    // "Gespeichert" while the reconnect after a save runs, once the store took a password that was
    // `storing`; hidden once a field is edited.
    void setSaved(bool saved, bool storing = false);
    void showOutcome();
    // Told when the store refused the password, which then lasts only until the program ends.
    void showStored(bool stored);
    void showStatus(const QString& text, Look::Tone tone);
    void refreshPhones();
    void switchLaunchAtLogin(bool on);

    FritzModel& m_model;
    QMultiHash<QString, std::function<void()>> m_bound;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    Text* m_saved = nullptr;
    bool m_awaitingOutcome = false;
    bool m_awaitingStore = false;
    bool m_outcomeHeld = false; // came while the store had not answered
    QPushButton* m_save = nullptr;
    QComboBox* m_phone = nullptr;
    QCheckBox* m_launchAtLogin = nullptr;
};
