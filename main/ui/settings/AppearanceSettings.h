#pragma once

#include "ui/settings/FormSection.h"

class QSlider;
class SegmentedPicker;
class Text;

// The settings window's section "Darstellung", a row each: the appearance (system, light,
// dark), the backdrop's opacity, a live preview, and a note on both. Writes the stored values
// at once and follows them when something else changes them.
class AppearanceSettings : public FormSection
{
    Q_OBJECT
public:
    explicit AppearanceSettings(QWidget* parent = nullptr);

private:
    void showStored();

    SegmentedPicker* m_modes;
    QSlider* m_opacity;
    Text* m_opacityLabel;
};
