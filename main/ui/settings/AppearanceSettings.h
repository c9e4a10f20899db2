#pragma once

#include "ui/settings/FormSection.h"

class PreviewBubble;
class QSlider;
class SegmentedPicker;
class Text;

// The settings window's section "Darstellung", a row each: the appearance (system, light,
// dark), the backdrop's opacity, a live preview, and a note on both. Writes the stored values
// at once and follows them when something else changes them. Where the desktop does not blur
// (asked each time the section is shown) it says that the opacity has no effect there, and the
// preview is opaque as the menu is.
class AppearanceSettings : public FormSection
{
    Q_OBJECT
public:
    explicit AppearanceSettings(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStored();

    SegmentedPicker* m_modes;
    QSlider* m_opacity;
    Text* m_opacityLabel;
    Text* m_withoutBlur;
    PreviewBubble* m_preview;
};
