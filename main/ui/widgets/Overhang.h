#pragma once

#include <QMargins>

class QBoxLayout;
class QWidget;

// Widgets whose contents margins reach past the place their layout gives them: the layout
// places them by their content alone, and the margins lie over the neighbours' spacing or the
// parent's padding. Ink that must not be cut at a widget's edge goes there, while the layout
// stays as it is without it. Such a widget paints nothing in its margins but its content's ink
// and its focus ring.
namespace Overhang {

void addWidget(QBoxLayout* layout, QWidget* widget);
// For a widget that reaches past its place by `reach` rather than by its contents margins,
// which a frame keeps for its own use.
void addWidget(QBoxLayout* layout, QWidget* widget, QMargins reach);

} // namespace Overhang
