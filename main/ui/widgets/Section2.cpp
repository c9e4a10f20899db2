/*
 * Lays out a title row (title, stretch, optional trailing view) above a content column, and sets
 * the title's contents margins to how far the upper-cased text's ink reaches past its metrics.
 */
#include "ui/widgets/Section2.h"

#include "ui/widgets/Text.h"
#include "ui/widgets/TextColumn.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Section2::Section2(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new Text(Look::TextStyle::Caption2, Look::Tone::Secondary)),
      m_titleRow(new QHBoxLayout), m_content(new QVBoxLayout)
{
    m_title->setObjectName(u"title"_s);
    m_title->setWeight(QFont::DemiBold);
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
    // Upper-casing follows the default locale's rules.
    const QString shown = QLocale().toUpper(title);
    m_title->setText(shown);
    // Upper-cased, the title's umlauts reach above the font's ascent, and in the bolder weight a
    // last capital's ink may reach past the text's advance.
    const QFont& font = m_title->font();
    QMargins room = TextColumn::inkRoom(font);
    const int inkEnd = int(std::ceil(QFontMetricsF(font).tightBoundingRect(shown).right()));
    // Only the right overhang is measured here: ink ending at 52.3 with an advance of 50 rounds up
    // to 53, a margin of 3; ink ending inside the advance gives 0.
    room.setRight(std::max(0, inkEnd - QFontMetrics(font).horizontalAdvance(shown)));
    m_title->setContentsMargins(room);
}

void Section2::setTrailing(QWidget* view)
{
    m_titleRow->addWidget(view);
}

void Section2::addWidget(QWidget* widget)
{
    m_content->addWidget(widget);
}
