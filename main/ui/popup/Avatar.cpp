/*
 * Draws a caller's round picture, choosing by content() between the decoded photo, the name's
 * initial and the person symbol. setCall keeps the raw photo bytes and the initial, and only
 * rescales and repaints when one of them changes, so paintEvent works from an image already
 * scaled. initial takes the first whole grapheme after any leading blanks and format characters.
 */
#include "ui/popup/Avatar.h"

#include "model/RouterText.h"
#include "ui/look/Look.h"
#include "ui/look/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

Avatar::Avatar(int size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
}

void Avatar::setCall(const LiveCall& call)
{
    // A call without an image counts as empty bytes, which equals an earlier empty one, so no
    // rescale happens.
    const QByteArray bytes = call.image.value_or(QByteArray());
    QString initial = Avatar::initial(call.name);
    if (bytes == m_photoBytes && initial == m_initial)
        return;
    if (bytes != m_photoBytes) {
        m_photoBytes = bytes;
        // Scaled once, not at every paint: contact photos may be large. Twice the size keeps
        // it sharp on screens of double density.
        const QImage photo = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
        // Bytes that do not decode give a null image, and content() then falls back to the initial
        // or the symbol.
        m_photo = photo.isNull() ? photo
                                 : photo.scaled(2 * m_size, 2 * m_size, Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
    }
    m_initial = std::move(initial);
    update();
}

Avatar::Content Avatar::content() const
{
    if (!m_photo.isNull())
        return Content::Photo;
    return m_initial.isEmpty() ? Content::Symbol : Content::Initial;
}

QString Avatar::initial(const std::optional<QString>& name)
{
    if (!name)
        return {};
    // Direction marks, controls and blanks the name may begin with are no initial.
    const QString shown = RouterText::oneLine(*name);
    // This is the index of the first character that is neither whitespace nor a format character.
    const qsizetype start =
        std::ranges::find_if(shown,
                             [](QChar c) { return !c.isSpace() && c.category() != QChar::Other_Format; }) -
        shown.begin();
    // An empty name, or one made only of blanks and marks, gives no initial, and the symbol is
    // shown.
    if (start == shown.size())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shown);
    graphemes.setPosition(start);
    const qsizetype end = graphemes.toNextBoundary();
    // For "  Émile" with a decomposed É, start is 2 and the next boundary is 4, which gives two
    // code units. If no boundary follows (toNextBoundary returns -1), one code unit is taken.
    return shown.mid(start, end > start ? end - start : 1);
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, m_size, m_size);
    if (content() == Content::Photo) {
        // Filled, the aspect kept: the photo's shorter side spans the circle.
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // For size 40 and a 400×200 photo, the stored image is 160×80. It is filled to 80×40 and
        // drawn at x = -20, and the circle clips both sides.
        const QSizeF filled = QSizeF(m_photo.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRectF(QPointF((m_size - filled.width()) / 2, (m_size - filled.height()) / 2), filled), m_photo);
        return;
    }
    const QColor green = Look::color(Look::Tone::Green, palette());
    QColor disc = green;
    disc.setAlphaF(0.2f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(circle);
    // The glyph is 45% of the size, rounded; a 40-pixel avatar gets 18.
    const int glyph = int(std::lround(m_size * 0.45));
    if (content() == Content::Initial) {
        QFont font = this->font();
        font.setPixelSize(glyph);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(green);
        painter.drawText(circle, Qt::AlignCenter, m_initial);
        return;
    }
    Symbols::paint(&painter, circle, QStringLiteral("person.fill"), glyph, green);
}
