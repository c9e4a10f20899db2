/*
 * Builds the appearance section: a picker for the light or dark mode, an opacity slider with its
 * percentage label and a note, and a preview bubble. User changes go straight to the shared
 * settings; the settings' changed signal brings stored values back through showStored, which also
 * fills the controls at construction. showEvent asks the compositor on each show whether it blurs,
 * and shows the note and sets the preview's translucency accordingly.
 */
#include "ui/settings/AppearanceSettings.h"

#include "model/Settings.h"
#include "ui/look/Backdrop.h"
#include "ui/look/Compositor.h"
#include "ui/widgets/SegmentedPicker.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// The slider works in integers: 0 to 1000 maps to opacity 0.0 to 1.0, so position 500 stores 0.5.
constexpr int sliderSteps = 1000;

// Wraps a layout in a widget, because rows are widgets; the margins are cleared so the row's
// content lines up with the group's own margins.
QWidget* rowOf(QLayout* content)
{
    auto* row = new QWidget;
    content->setContentsMargins(0, 0, 0, 0);
    row->setLayout(content);
    return row;
}

} // namespace

// The preview bubble on a checkerboard, which stands for whatever lies behind a translucent
// window: the settings window itself has the window colour, which would hide the effect.
class PreviewBubble : public Backdrop
{
public:
    PreviewBubble() : Backdrop(10)
    {
        setObjectName(u"preview"_s);
        auto* caller = new Text(u"Anruf von Jonas Brenner"_s, Look::TextStyle::Callout);
        caller->setWeight(QFont::Bold);
        auto* padding = new QHBoxLayout(this);
        padding->setContentsMargins(14, 8, 14, 8);
        padding->addWidget(caller);
    }

    // As the menu on this desktop: translucent where it blurs.
    void setSeeThrough(bool seeThrough)
    {
        // std::exchange returns the old value, so the bubble is repainted only when the value
        // changes.
        if (std::exchange(m_seeThrough, seeThrough) != seeThrough)
            update();
    }

protected:
    // Answered from the flag that setSeeThrough sets.
    bool seeThrough() const override { return m_seeThrough; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(outline());
        const QColor light(0xd0, 0xd0, 0xd0), dark(0x80, 0x80, 0x80);
        constexpr int cell = 6;
        // Cells alternate by the parity of their column plus row: the cell at x 6, y 0 gives 1 and
        // is dark; the clip path keeps them inside the rounded outline.
        for (int y = 0; y < height(); y += cell)
            for (int x = 0; x < width(); x += cell)
                painter.fillRect(x, y, cell, cell, (x / cell + y / cell) % 2 ? dark : light);
        // The painter ends before the base class paints, since two painters cannot be active on
        // one widget at once.
        painter.end();
        Backdrop::paintEvent(event);
    }

private:
    bool m_seeThrough = true;
};

AppearanceSettings::AppearanceSettings(QWidget* parent)
    : FormSection(u"Darstellung"_s, parent),
      m_modes(new SegmentedPicker({u"System"_s, u"Hell"_s, u"Dunkel"_s})),
      m_opacity(new QSlider(Qt::Horizontal)),
      m_opacityLabel(new Text(Look::TextStyle::Body, Look::Tone::Secondary)),
      m_withoutBlur(new Text(u"Die Deckkraft wirkt nur, wo der Desktop den Hintergrund weichzeichnet; hier "
                             u"bleibt er deckend."_s,
                             Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_preview(new PreviewBubble)
{
    m_modes->setObjectName(u"appearance"_s);
    m_modes->setAccessibleName(u"Erscheinungsbild"_s);
    // Picker ids are the stored modes: 0 system, 1 light, 2 dark.
    connect(m_modes, &SegmentedPicker::picked, this,
            [](int mode) { Settings::shared().setValue(Look::appearanceKey, mode); });
    auto* appearance = new QHBoxLayout;
    appearance->addWidget(new Text(u"Erscheinungsbild"_s));
    appearance->addStretch(1);
    appearance->addWidget(m_modes);

    m_opacity->setObjectName(u"opacity"_s);
    m_opacity->setAccessibleName(u"Deckkraft des Hintergrunds"_s);
    // Dragging is continuous; the keys move in steps that make a difference: 5 % per arrow,
    // 20 % per page.
    m_opacity->setRange(0, sliderSteps);
    // 1000 / 20 = 50 per arrow key (5 %), 1000 / 5 = 200 per page key (20 %).
    m_opacity->setSingleStep(sliderSteps / 20);
    m_opacity->setPageStep(sliderSteps / 5);
    connect(m_opacity, &QSlider::valueChanged, this,
            [](int step) { Settings::shared().setValue(Look::opacityKey, double(step) / sliderSteps); });
    m_opacityLabel->setObjectName(u"opacityLabel"_s);
    m_opacityLabel->setMonospacedDigits();
    auto* opacityTitle = new QHBoxLayout;
    opacityTitle->addWidget(new Text(u"Deckkraft des Hintergrunds"_s));
    opacityTitle->addStretch(1);
    opacityTitle->addWidget(m_opacityLabel);
    auto* slider = new QHBoxLayout;
    slider->addWidget(new SymbolView(u"circle.dotted"_s, Look::Tone::Secondary, 14));
    slider->addWidget(m_opacity, 1);
    slider->addWidget(new SymbolView(u"circle.fill"_s, Look::Tone::Secondary, 14));
    m_withoutBlur->setObjectName(u"withoutBlur"_s);
    m_withoutBlur->setWordWrap(true);
    auto* opacity = new QVBoxLayout;
    opacity->addLayout(opacityTitle);
    opacity->addLayout(slider);
    opacity->addWidget(m_withoutBlur);

    auto* preview = new QHBoxLayout;
    preview->addWidget(new Text(u"Vorschau"_s, Look::TextStyle::Body, Look::Tone::Secondary));
    preview->addStretch(1);
    preview->addWidget(m_preview);

    addRow(rowOf(appearance));
    addRow(rowOf(opacity));
    addRow(rowOf(preview));
    addCaption(u"Gilt für das Menü und das Anruf-Pop-up. Bei unruhigem Hintergrundbild die Deckkraft "
               u"erhöhen."_s);

    showStored();
    // Only changes to the two keys shown here refill the controls.
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == Look::appearanceKey || key == Look::opacityKey)
            showStored();
    });
}

void AppearanceSettings::showEvent(QShowEvent* event)
{
    // Asked on each show, because the desktop's blurring can change while the window is closed.
    const bool blurs = Compositor::blursBehind();
    m_withoutBlur->setVisible(!blurs);
    // Heard with the slider, as the line under it is seen with it.
    m_opacity->setAccessibleDescription(blurs ? QString() : m_withoutBlur->text());
    m_preview->setSeeThrough(blurs);
    FormSection::showEvent(event);
}

void AppearanceSettings::showStored()
{
    // Any other number follows the desktop, as "System" does.
    const Look::Appearance appearance = Look::appearance(Look::storedAppearance());
    m_modes->setCurrent(int(appearance));

    const double opacity = Look::storedOpacity();
    // Blocked so that setting the slider does not write back a rounded value: a stored 0.4567
    // becomes position 457 and would otherwise be saved as 0.457.
    const QSignalBlocker quiet(m_opacity);
    m_opacity->setValue(int(std::lround(Look::boundedOpacity(opacity) * sliderSteps)));
    // The label is made from the stored value itself, while the slider position goes through
    // Look::boundedOpacity.
    m_opacityLabel->setText(Look::opacityLabel(opacity));
}
