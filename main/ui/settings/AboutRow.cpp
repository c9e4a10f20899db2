/*
 * Lays out the settings window's About block: a fixed-size program icon beside a column of texts
 * and a mail link that opens the program's mail address through the desktop. The texts are
 * indented so their left edges line up with the link's text.
 */
#include "ui/settings/AboutRow.h"

#include "ui/desktop/AppInfo.h"
#include "ui/widgets/LinkButton.h"
#include "ui/widgets/Text.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
// The icon in the size nearest the screen's own resolution.
class ProgramIcon : public QWidget
{
public:
    explicit ProgramIcon(int size)
    {
        setObjectName(u"icon"_s);
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The pixmap is taken at the widget's device pixel ratio, so the icon's sharpest size for
        // the screen is drawn.
        QPainter(this).drawPixmap(rect(), AppInfo::icon().pixmap(size(), devicePixelRatioF()));
    }
};
} // namespace

AboutRow::AboutRow(QWidget* parent) : QWidget(parent)
{
    auto* link = new LinkButton(AppInfo::email(), Look::TextStyle::Callout);
    link->setObjectName(u"mail"_s);
    connect(link, &LinkButton::clicked, this, [] { QDesktopServices::openUrl(AppInfo::mailURL()); });

    auto* notice =
        new Text(u"Zorvane ist kein offizielles Produkt von AVM. FRITZ!Box ist eine Marke von AVM."_s,
                 Look::TextStyle::Caption2, Look::Tone::Secondary);
    notice->setWordWrap(true);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new Text(u"Zorvane "_s + AppInfo::version(), Look::TextStyle::Headline));
    lines->addWidget(new Text(AppInfo::copyright(), Look::TextStyle::Callout));
    lines->addWidget(link);
    lines->addWidget(notice);
    // The texts line up with the link's, which has room for its focus ring around it.
    for (int i = 0; i < lines->count(); ++i) {
        if (auto* text = qobject_cast<Text*>(lines->itemAt(i)->widget()))
            text->setContentsMargins(LinkButton::ringRoom, 0, 0, 0);
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Lessening the spacing by the same indent keeps the visible gap between the icon and the
    // texts at 12.
    row->setSpacing(12 - LinkButton::ringRoom);
    row->addWidget(new ProgramIcon(48));
    row->addLayout(lines, 1);
}
