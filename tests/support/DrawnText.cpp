/*
 * Renders a widget into a paint device whose engine paints nothing but records each text item: its
 * string, the pixels it would ink, and the region where it may show after system and painter
 * clipping. textsNotWhole() reports texts that end in an ellipsis or whose ink leaves their shown
 * region. It makes an exception when the cut lies below the lower edge of a scroll area that can
 * still scroll down.
 */
#include "support/DrawnText.h"

#include "ui/look/Symbols.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTextItem>
#include <QWidget>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

// Paints nothing; keeps the texts.
class TextRecorder : public QPaintEngine
{
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QList<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        // Texts in the symbol font and whitespace-only items are left out, so icons and spacing
        // never count as cut text.
        if (item.font().family() == Symbols::fontFamily || item.text().trimmed().isEmpty())
            return;
        // The system clip is the area render() gives the widget being drawn. The painter's own
        // clip is in logical coordinates, so it is mapped to device coordinates before the two are
        // intersected.
        QRegion shown = systemClip();
        if (painter()->hasClipping())
            shown &= painter()->deviceTransform().map(painter()->clipRegion());
        texts.append({item.text(), inked(origin, item), shown});
    }

private:
    // The pixels the text inks, drawn alone as the screen would draw it: a font's own measure
    // of its glyphs may be a pixel wider.
    QRect inked(const QPointF& origin, const QTextItem& item) const
    {
        const QTransform toDevice = painter()->deviceTransform();
        const QRectF measured = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(origin);
        // Four spare pixels on each side catch ink that falls outside the font's tight measure.
        const QRect room = toDevice.mapRect(measured).toAlignedRect().adjusted(-4, -4, 4, 4);
        QImage picture(room.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // Shifting by the room's corner makes image pixel (x, y) stand for device pixel (x +
        // room.x, y + room.y); the final translate maps the ink back.
        painter.setTransform(toDevice * QTransform::fromTranslate(-room.x(), -room.y()));
        painter.setPen(Qt::black);
        painter.drawTextItem(origin, item);
        painter.end();
        QRect ink;
        // Every pixel with any alpha joins the ink rectangle, so a text that inks nothing gives an
        // empty rect.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
        return ink.translated(room.topLeft());
    }
};

class Recording : public QPaintDevice
{
public:
    explicit Recording(QSize size) : m_size(size) {}

    TextRecorder* engine() { return &m_engine; }
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(&m_engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 1;
        }
    }

private:
    QSize m_size;
    TextRecorder m_engine;
};

// The part of `widget` within `view` that its parents leave visible, in the view's coordinates.
QRect visiblePart(const QWidget* widget, const QWidget* view)
{
    QRect part(widget->mapTo(view, QPoint(0, 0)), widget->size());
    // Walks up through the ancestors to the view itself, stopping at the view's parent, and clips
    // to each one's rectangle; a widget placed outside a parent's area ends empty.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != view->parentWidget();
         parent = parent->parentWidget())
        part &= QRect(parent->mapTo(view, QPoint(0, 0)), parent->size());
    return part;
}

// The lower edges of the scrolling areas of `view` that hold more further down, as the parts of
// the areas that show.
QList<QRect> folds(QWidget* view)
{
    QList<QRect> folds;
    for (const QAbstractScrollArea* area : view->findChildren<QAbstractScrollArea*>()) {
        const QScrollBar* bar = area->verticalScrollBar();
        // A scroll bar below its maximum means more content lies further down.
        if (area->isVisibleTo(view) && bar->value() < bar->maximum())
            folds << visiblePart(area->viewport(), view);
    }
    return folds;
}

// Whatever of `text` its edges cut lies below the fold of a scrolling area it is drawn in.
bool belowAFold(const DrawnText& text, const QList<QRect>& folds)
{
    // cut is the bounding box of the ink outside the shown region. It counts as below the fold
    // only when the text shows wholly inside that viewport and the whole cut box lies under the
    // viewport's bottom edge.
    const QRect cut = (QRegion(text.ink) - text.shown).boundingRect();
    for (const QRect& fold : folds)
        if (fold.contains(text.shown.boundingRect()) && cut.top() > fold.bottom())
            return true;
    return false;
}

} // namespace

bool DrawnText::uncut() const
{
    return (QRegion(ink) - shown).isEmpty();
}

bool DrawnText::unshortened() const
{
    // "Done…" counts as shortened, "More …" as whole.
    return !text.endsWith(u'…') || text.endsWith(u" …"_s);
}

QList<DrawnText> DrawnText::of(QWidget* view)
{
    Recording device(view->size());
    // render() draws the view and its children through the recording engine, which fills the text
    // list.
    view->render(&device);
    return device.engine()->texts;
}

QStringList textsNotWhole(QWidget* view)
{
    const QList<QRect> scrolled = folds(view);
    QStringList cut;
    for (const DrawnText& drawn : DrawnText::of(view)) {
        // A text is reported when shortened, or when cut anywhere except below a scroll area's
        // fold.
        if (!drawn.unshortened() || (!drawn.uncut() && !belowAFold(drawn, scrolled))) {
            const QRect& ink = drawn.ink;
            QStringList rects;
            for (const QRect& r : drawn.shown)
                rects << u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            // The placeholders are numbered by argument order: the text, then ink x, y, width and
            // height, and the shown rectangles last as %6.
            cut << u"%1 [%6] (%2,%3 %4x%5)"_s.arg(drawn.text)
                       .arg(ink.x())
                       .arg(ink.y())
                       .arg(ink.width())
                       .arg(ink.height())
                       .arg(rects.join(u"; "_s));
        }
    }
    return cut;
}
