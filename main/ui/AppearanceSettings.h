#pragma once

#include <QWidget>

class QButtonGroup;
class QSlider;
class Text;

// The settings window's section "Darstellung": the appearance (system, light, dark), the
// backdrop's opacity with a live preview, and a note on both. Writes the stored values at
// once and follows them when something else changes them.
class AppearanceSettings : public QWidget
{
    Q_OBJECT
public:
    explicit AppearanceSettings(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showStored();
    void markChosenMode();

    QButtonGroup* m_modes;
    QSlider* m_opacity;
    Text* m_opacityLabel;
};
