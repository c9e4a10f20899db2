#include "ui/settings/AboutRow.h"

#include "ui/desktop/AppInfo.h"
#include "ui/widgets/Text.h"

#include <QDesktopServices>
#include <QEvent>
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
        QPainter(this).drawPixmap(rect(), AppInfo::icon().pixmap(size(), devicePixelRatioF()));
    }
};
} // namespace

AboutRow::AboutRow(QWidget* parent) : QWidget(parent), m_link(new QLabel)
{
    m_link->setObjectName(u"mail"_s);
    m_link->setFont(Look::font(Look::TextStyle::Callout));
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    writeLink();
    connect(m_link, &QLabel::linkActivated, this, [] { QDesktopServices::openUrl(AppInfo::mailURL()); });

    auto* notice =
        new Text(u"Zorvane ist kein offizielles Produkt von AVM. FRITZ!Box ist eine Marke von AVM."_s,
                 Look::TextStyle::Caption2, Look::Tone::Secondary);
    notice->setWordWrap(true);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new Text(u"Zorvane "_s + AppInfo::version(), Look::TextStyle::Headline));
    lines->addWidget(new Text(AppInfo::copyright(), Look::TextStyle::Callout));
    lines->addWidget(m_link);
    lines->addWidget(notice);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ProgramIcon(48));
    row->addLayout(lines, 1);
}

void AboutRow::writeLink()
{
    // Rich text takes the link colour of the application's palette when it is set, not the
    // window's: it is written in.
    m_link->setText(u"<a href=\"mail\" style=\"color: %1\">%2</a>"_s.arg(
        palette().color(QPalette::Link).name(), AppInfo::email().toHtmlEscaped()));
}

void AboutRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        writeLink();
}
