#include "ui/widgets/Section2.h"

#include "ui/widgets/Text.h"
#include "ui/widgets/TextColumn.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Section2::Section2(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new Text(Look::TextStyle::Caption2, Look::Tone::Secondary)),
      m_titleRow(new QHBoxLayout), m_content(new QVBoxLayout)
{
    m_title->setObjectName(u"title"_s);
    m_title->setWeight(QFont::DemiBold);
    // Upper-cased, the title's umlauts reach above the font's ascent.
    m_title->setContentsMargins(TextColumn::inkRoom(m_title->font()));
    setTitle(title);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch(1);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(6);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addLayout(m_titleRow);
    column->addLayout(m_content);
}

void Section2::setTitle(const QString& title)
{
    m_title->setText(QLocale().toUpper(title));
}

void Section2::setTrailing(QWidget* view)
{
    m_titleRow->addWidget(view);
}

void Section2::addWidget(QWidget* widget)
{
    m_content->addWidget(widget);
}
