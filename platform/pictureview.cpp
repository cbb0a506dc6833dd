// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictureview.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/printing.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#ifdef SUITE_HAS_SVG  // not in a Windows kit built without Qt Svg
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {

namespace {

using drawing::Ink;
using drawing::TextStyle;

// Maps structure coordinates (y up) onto device coordinates (y down).
struct Mapping {
    // Device units per drawing unit, the same on both axes.
    double scale = 1;
    double x0 = 0, y0 = 0;  // device point of the bounds' top-left corner
    // The drawing coordinates that land on (x0, y0). y is measured down from top, which flips the
    // axis.
    double left = 0, top = 0;

    // Example: with left 0, top 10, scale 2 and x0 = y0 = 5, the point (3,4) maps to (5+6, 5+12) =
    // (11,17).
    QPointF operator()(drawing::Point p) const { return {x0 + (p.x - left) * scale, y0 + (top - p.y) * scale}; }
};

QColor inkColour(Ink ink)
{
    switch (ink) {
    case Ink::Structure: return QColor(0, 0, 0);
    case Ink::Undeformed: return QColor(165, 165, 165);
    case Ink::Deformed: return QColor(0, 70, 200);
    case Ink::Support: return QColor(40, 40, 40);
    case Ink::Tie: return QColor(90, 90, 90);
    case Ink::Load: return QColor(200, 0, 0);
    case Ink::DiagramOutline: return QColor(0, 0, 150);
    case Ink::DiagramFill: return QColor(190, 210, 250);
    case Ink::DiagramPositive: return QColor(250, 205, 195);
    case Ink::DiagramNegative: return QColor(190, 215, 250);
    case Ink::Node: return QColor(0, 0, 0);
    case Ink::Leader: return QColor(110, 110, 110);
    }
    // A value outside the switch is painted black.
    return QColor(0, 0, 0);
}

// Stroke width against the picture's own line width.
double widthFactor(Ink ink)
{
    // The default 0.45 covers Support, Tie, Load, the diagram fills and Node. With a picture line
    // width of 4 px, a Leader strokes 1.2 px wide.
    switch (ink) {
    case Ink::Structure: return 1.0;
    case Ink::Deformed: return 1.0;
    case Ink::Undeformed: return 0.5;
    case Ink::DiagramOutline: return 0.6;
    case Ink::Leader: return 0.3;
    default: return 0.45;
    }
}

QColor textColour(TextStyle style)
{
    switch (style) {
    case TextStyle::NodeNumber: return QColor(0, 0, 0);
    case TextStyle::MemberNumber: return QColor(0, 90, 0);
    case TextStyle::LoadValue: return QColor(170, 0, 0);
    case TextStyle::DiagramValue: return QColor(0, 0, 120);
    case TextStyle::Sign: return QColor(60, 60, 60);
    case TextStyle::Note: return QColor(0, 0, 0);
    }
    return QColor(0, 0, 0);
}

void arrowHead(QPainter& painter, QPointF tip, QPointF from, double length, const QColor& colour)
{
    // Draws a filled triangle with its point at tip, facing away from `from`, `length` long and
    // 0.7 × length wide at the base. For tip (10,0), from (0,0) and length 5, the corners are
    // (10,0), (5,1.75) and (5,-1.75).
    const QPointF d = tip - from;
    const double l = std::hypot(d.x(), d.y());
    // The negated tests also reject NaN, so a zero-length or undefined direction draws nothing.
    if (!(l > 0) || !(length > 0))
        return;
    const QPointF u = d / l;
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * length;
    const QPointF pts[3] = {tip, base + n * (0.35 * length), base - n * (0.35 * length)};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(pts, 3);
    painter.restore();
}

// A pen of `width` device pixels; hairlines take Qt's fast cosmetic path.
QPen strokePen(const QColor& colour, double width)
{
    // Widths under 1.2 become 0, which Qt strokes as a one-pixel cosmetic line.
    QPen pen(colour, width < 1.2 ? 0.0 : width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QFont labelFont(double pixelHeight)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setStyleHint(QFont::SansSerif);
    // The pixel size is rounded and kept at 1 or more. The style hint lets Qt pick a sans-serif
    // when the named family is missing.
    f.setPixelSize(std::max(1, int(std::lround(pixelHeight))));
    return f;
}

// Texts laid out from cached glyphs of one font, for raster devices: values
// are digits and a few signs, so shaping each label is wasted work. Vector
// devices (SVG, PDF, printer) keep drawText so that the text stays text.
class GlyphText
{
public:
    // QRawFont::fromFont can yield an invalid font. layout() then returns false and the caller
    // draws with drawText.
    explicit GlyphText(const QFont& font) : raw_(QRawFont::fromFont(font)) {}

    // Glyphs and width of `text`; false when a character has no glyph here.
    bool layout(const QString& text, QGlyphRun& run, double& width)
    {
        if (!raw_.isValid())
            return false;
        glyphs_.resize(text.size());
        positions_.resize(text.size());
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // A character outside the BMP spans two UTF-16 units, which this per-unit cache cannot
            // map, so the whole label falls back.
            if (ch.isSurrogate())
                return false;
            auto it = cache_.constFind(ch.unicode());
            if (it == cache_.constEnd()) {
                quint32 glyph = 0;
                int count = 1;
                raw_.glyphIndexesForChars(&ch, 1, &glyph, &count);
                double advance = -1;
                // Glyph 0 means no glyph for the character. The advance stays -1 and is cached, so
                // the miss is not looked up again.
                if (count == 1 && glyph != 0) {
                    const QList<QPointF> adv = raw_.advancesForGlyphIndexes(QList<quint32>{glyph});
                    advance = adv.isEmpty() ? -1 : adv.first().x();
                }
                it = cache_.insert(ch.unicode(), {glyph, advance});
            }
            if (it->second < 0)
                return false;
            glyphs_[i] = it->first;
            positions_[i] = QPointF(x, 0);
            x += it->second;
        }
        // glyphs_ and positions_ are reused between labels. The run takes their current contents,
        // sized to this text.
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        width = x;
        return true;
    }

    double ascent() const { return raw_.ascent(); }
    double height() const { return raw_.ascent() + raw_.descent(); }

private:
    QRawFont raw_;
    // Keyed by UTF-16 unit, holding the glyph index and its advance; an advance of -1 marks a
    // missing glyph.
    QHash<char16_t, std::pair<quint32, double>> cache_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

// The device points of a polyline without those within a quarter of a
// device pixel of the chord that skips them: a diagram of thousands of
// stations paints as the few hundred points its pixels can show, and looks
// the same. Points a pixel or more apart on average are painted as they
// are: few could go, and testing them would cost more than it saves.
void devicePoints(const std::vector<drawing::Point>& points, const Mapping& map, std::vector<drawing::Point>& kept,
                  QPolygonF& out)
{
    out.clear();
    // run is the Manhattan length of the polyline in drawing units.
    double run = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        run += std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y);
    // Example: 1000 points over a run of 10 units at scale 50 give 500 px, which is under 999
    // segments, so the line is thinned. At scale 200 the 2000 px are not under 999, so it is
    // painted whole. A NaN run also lands on the whole path.
    if (points.size() <= 2 || !(run * map.scale < static_cast<double>(points.size() - 1))) {
        for (const auto& q : points)
            out << map(q);
        return;
    }
    // The tolerance is a quarter device pixel expressed in drawing units, for example 0.005 at
    // scale 50.
    drawing::thinned(points, 0.25 / map.scale, kept);
    for (const auto& q : kept)
        out << map(q);
}

bool rasterDevice(const QPainter& painter)
{
    // A painter without a device counts as not raster.
    const int type = painter.device() ? painter.device()->devType() : 0;
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

QRectF anchoredRect(QPointF at, QSizeF size, drawing::Anchor anchor)
{
    // The anchor names the point of the box placed at `at`; Centre is the default. Example: at
    // (100,50) with size 40×10 and Right gives x 60 and y 45.
    double x = at.x() - size.width() / 2, y = at.y() - size.height() / 2;
    switch (anchor) {
    case drawing::Anchor::Centre: break;
    case drawing::Anchor::Left: x = at.x(); break;
    case drawing::Anchor::Right: x = at.x() - size.width(); break;
    case drawing::Anchor::Top: y = at.y(); break;
    case drawing::Anchor::Bottom: y = at.y() - size.height(); break;
    case drawing::Anchor::TopLeft:
        x = at.x();
        y = at.y();
        break;
    case drawing::Anchor::TopRight:
        x = at.x() - size.width();
        y = at.y();
        break;
    case drawing::Anchor::BottomLeft:
        x = at.x();
        y = at.y() - size.height();
        break;
    case drawing::Anchor::BottomRight:
        x = at.x() - size.width();
        y = at.y() - size.height();
        break;
    }
    return QRectF(QPointF(x, y), size);
}

Mapping fit(const drawing::Box& b, const QRectF& area)
{
    Mapping m;
    // A zero width or height is raised to 1e-300. The division then yields a huge or infinite
    // scale, and the check below turns an infinite one into 1.
    const double bw = std::max(b.width(), 1e-300), bh = std::max(b.height(), 1e-300);
    m.scale = std::min(area.width() / bw, area.height() / bh);
    if (!std::isfinite(m.scale) || m.scale <= 0)
        m.scale = 1;
    m.left = b.left;
    m.top = b.top;
    // The picture is centred on the axis with room to spare. Example: a 10×5 box in 200×200 gives
    // scale min(20,40) = 20, and y0 is top + (200-100)/2 = top + 50.
    m.x0 = area.left() + (area.width() - bw * m.scale) / 2;
    m.y0 = area.top() + (area.height() - bh * m.scale) / 2;
    return m;
}

// The mapping of a picture into `area` less a small margin; nullopt when nothing can be drawn.
std::optional<Mapping> fitInside(const drawing::Drawing& picture, QRectF area)
{
    // The margin is 3% of the shorter side: 400×300 loses 9 px on each side, leaving 382×282.
    const double margin = std::min(area.width(), area.height()) * 0.03;
    area.adjust(margin, margin, -margin, -margin);
    if (area.width() <= 0 || area.height() <= 0 || picture.bounds.empty())
        return std::nullopt;
    return fit(picture.bounds, area);
}

SavePathProvider& savePathProvider()
{
    // An empty provider means the real file dialogs are used.
    static SavePathProvider provider;
    return provider;
}

PicturePrinter*& currentPicturePrinter()
{
    // Null means picturePrinter() uses systemPicturePrinter().
    static PicturePrinter* printer = nullptr;
    return printer;
}

QString askPdfPath()
{
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("保存PDF文件"),
                                                QtPrinter::suggestedPdfPath(), QStringLiteral("PDF 文件 (*.pdf)"));
    // .pdf is appended whenever the suffix is not pdf in any case, so "plan.txt" becomes
    // "plan.txt.pdf".
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QLatin1String(".pdf");
    return path;
}

// Only strictly wider pictures go landscape; a square one prints portrait.
bool wide(const drawing::Drawing& picture) { return picture.bounds.width() > picture.bounds.height(); }

// Paints the picture on a printer page or a PDF page, title line included.
void paintPage(QPainter& painter, const drawing::Drawing& picture, const QString& title, const QRectF& page)
{
    paintDrawing(painter, picture, page, title);
}

}  // namespace

void paintDrawing(QPainter& painter, const drawing::Drawing& picture, const QRectF& target, const QString& title)
{
    // Paint order is title, fills, lines, circles, arrows, arcs, then labels; later items cover
    // earlier ones. The painter is saved and restored, so the caller's pen, brush and font
    // survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QRectF area = target;
    if (!title.isEmpty()) {
        QFont f = labelFont(std::max(8.0, target.height() / 30));
        painter.setFont(f);
        painter.setPen(QColor(0, 0, 0));
        const QFontMetricsF fm(f);
        const QRectF line(target.left(), target.top(), target.width(), fm.height() * 1.4);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, title);
        area.setTop(line.bottom());
    }
    const std::optional<Mapping> fitted = fitInside(picture, area);
    if (!fitted) {
        painter.restore();
        return;
    }
    const Mapping map = *fitted;
    // lineWidth and head are the picture's sizes in drawing units turned into device units.
    const double lineWidth = picture.lineWidth * map.scale;
    const double head = picture.headLength * map.scale;

    // Areas are filled without antialiasing: their edges lie under the
    // antialiased outlines and member lines drawn next, and an aliased fill
    // costs less on a frame of thousands of members.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    std::vector<drawing::Point> kept;
    QPolygonF poly;
    for (const drawing::Polygon& p : picture.polygons) {
        devicePoints(p.points, map, kept, poly);
        painter.setBrush(inkColour(p.ink));
        painter.drawPolygon(poly);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Lines of one ink and style are stroked as one batch, so thousands of
    // members paint in a few calls.
    QList<QLineF> segments;
    // i advances inside the loop, either by one for a line drawn alone or across a whole batch.
    for (std::size_t i = 0; i < picture.lines.size();) {
        const drawing::Polyline& first = picture.lines[i];
        QPen pen = strokePen(inkColour(first.ink), lineWidth * widthFactor(first.ink));
        pen.setStyle(first.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        // Only hairlines (pen width 0) are batched: wide pens, dashes and closed outlines need
        // their joins and patterns drawn per polyline.
        if (first.dashed || first.closed || pen.widthF() > 0) {
            // Dashes, joins and closed outlines need the polyline as a whole.
            devicePoints(first.points, map, kept, poly);
            if (first.closed)
                painter.drawPolygon(poly);
            else
                painter.drawPolyline(poly);
            ++i;
            continue;
        }
        segments.clear();
        // Lines of the same ink get the same pen width, because widthFactor depends on ink alone.
        // So every line in a batch shares the first one's hairline pen.
        for (; i < picture.lines.size(); ++i) {
            const drawing::Polyline& l = picture.lines[i];
            if (l.ink != first.ink || l.dashed || l.closed)
                break;
            devicePoints(l.points, map, kept, poly);
            for (qsizetype k = 1; k < poly.size(); ++k)
                segments << QLineF(poly[k - 1], poly[k]);
        }
        painter.drawLines(segments);
    }
    for (const drawing::Circle& c : picture.circles) {
        const QColor colour = inkColour(c.ink);
        painter.setPen(strokePen(colour, lineWidth * 0.45));
        // Open circles are filled white so they cover the lines beneath them.
        painter.setBrush(c.filled ? QBrush(colour) : QBrush(Qt::white));
        const double r = c.radius * map.scale;
        painter.drawEllipse(map(c.centre), r, r);
    }
    painter.setBrush(Qt::NoBrush);
    for (const drawing::Arrow& a : picture.arrows) {
        const QColor colour = inkColour(a.ink);
        painter.setPen(strokePen(colour, lineWidth * 0.5));
        const QPointF tail = map(a.tail), tip = map(a.head);
        painter.drawLine(tail, tip);
        arrowHead(painter, tip, tail, head, colour);
        if (a.doubleHeaded)
            arrowHead(painter, tail, tip, head, colour);
    }
    for (const drawing::Arc& a : picture.arcs) {
        const QColor colour = inkColour(a.ink);
        painter.setPen(strokePen(colour, lineWidth * 0.5));
        QPolygonF poly;
        // Every arc is drawn as 32 chords, whatever its size.
        const int steps = 32;
        for (int i = 0; i <= steps; ++i) {
            const double ang = a.startAngle + a.sweep * i / steps;
            poly << map({a.centre.x + a.radius * std::cos(ang), a.centre.y + a.radius * std::sin(ang)});
        }
        painter.drawPolyline(poly);
        if (a.arrowHead && poly.size() >= 2) {
            // The head points along the arc's tangent at its end.
            const double ang = a.startAngle + a.sweep;
            const double dir = a.sweep >= 0 ? 1.0 : -1.0;
            const drawing::Point end{a.centre.x + a.radius * std::cos(ang), a.centre.y + a.radius * std::sin(ang)};
            // back is one radius behind end along the tangent. For centre (0,0), radius 1, end
            // angle π/2 and a positive sweep, end is (0,1) and back is (1,1), so the head points
            // towards -x, the way a counter-clockwise arc runs.
            const drawing::Point back{end.x + dir * a.radius * std::sin(ang), end.y - dir * a.radius * std::cos(ang)};
            arrowHead(painter, map(end), map(back), head, colour);
        }
    }
    // Labels mostly share one height: fonts and metrics are made once per pixel size.
    const bool raster = rasterDevice(painter);
    int fontPixels = -1;
    QFont f;
    std::unique_ptr<QFontMetricsF> fm;
    std::unique_ptr<GlyphText> glyphs;
    QGlyphRun run;
    for (const drawing::Label& l : picture.labels) {
        // The font, metrics and glyph cache are rebuilt only when a label's rounded pixel height
        // differs from the previous label's.
        const int pixels = std::max(1, int(std::lround(l.height * map.scale)));
        if (pixels != fontPixels) {
            fontPixels = pixels;
            f = labelFont(pixels);
            painter.setFont(f);
            fm = std::make_unique<QFontMetricsF>(f, painter.device());
            if (raster)
                glyphs = std::make_unique<GlyphText>(f);
        }
        const QString text = QString::fromUtf8(l.text.data(), qsizetype(l.text.size()));
        double width = 0;
        // Glyph layout is tried only on raster devices. A miss falls back to font metrics and
        // drawText for this label alone.
        const bool byGlyphs = glyphs && glyphs->layout(text, run, width);
        const double height = byGlyphs ? glyphs->height() : fm->height();
        const double ascent = byGlyphs ? glyphs->ascent() : fm->ascent();
        if (!byGlyphs)
            width = fm->horizontalAdvance(text);
        const QRectF box = anchoredRect(map(l.at), QSizeF(width, height), l.anchor);
        // Value labels get a translucent white box (alpha 200) behind them. Member numbers get an
        // outlined white box, widened by 0.12 of the text height on each side.
        if (l.style == TextStyle::DiagramValue || l.style == TextStyle::LoadValue) {
            painter.fillRect(box, QColor(255, 255, 255, 200));
        } else if (l.style == TextStyle::MemberNumber) {
            painter.setPen(strokePen(textColour(l.style), lineWidth * 0.4));
            painter.setBrush(Qt::white);
            painter.drawRect(box.adjusted(-height * 0.12, 0, height * 0.12, 0));
            painter.setBrush(Qt::NoBrush);
        }
        painter.setPen(textColour(l.style));
        // The text is placed on its baseline: the box's top plus the ascent.
        const QPointF baseline(box.left(), box.top() + ascent);
        if (byGlyphs)
            painter.drawGlyphRun(baseline, run);
        else
            painter.drawText(baseline, text);
    }
    painter.restore();
}

bool savePicture(const drawing::Drawing& picture, const QString& path, const QString& title, QString* reason)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The suffix is compared in lower case, so "plan.PNG" is saved as PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return fail(QStringLiteral("无法保存图片 %1：文件名的后缀须为 .png、.svg 或 .pdf。")
                        .arg(QDir::toNativeSeparators(path)));
#ifndef SUITE_HAS_SVG
    if (suffix == QLatin1String("svg"))
        return fail(QStringLiteral("无法保存图片 %1：这一版本不能保存SVG图形，请选用 .png 或 .pdf。")
                        .arg(QDir::toNativeSeparators(path)));
#endif
    // Rendered into memory first, then written in one step: a failed write
    // leaves an older picture of the same name as it was.
    QBuffer file;
    file.open(QIODevice::WriteOnly);

    // aspect is height over width, kept between 0.25 and 4. An empty or zero-width picture uses
    // 0.75.
    const double aspect = picture.bounds.empty() || picture.bounds.width() <= 0
                              ? 0.75
                              : std::clamp(picture.bounds.height() / picture.bounds.width(), 0.25, 4.0);
    if (suffix == QLatin1String("png")) {
        // Example: aspect 0.5 gives 1600 × (800+60) and aspect 2 gives 800 × (1600+60), so the
        // picture part never exceeds 1600 px on its longer side.
        const int w = aspect <= 1 ? 1600 : int(std::lround(1600 / aspect));
        const int h = int(std::lround(w * aspect)) + 60;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintDrawing(painter, picture, QRectF(0, 0, w, h), title);
        }
        QImageWriter writer(&file, "png");
        if (!writer.write(image))
            return fail(QStringLiteral("无法保存图片 %1：无法生成PNG图片。").arg(QDir::toNativeSeparators(path)));
#ifdef SUITE_HAS_SVG
    } else if (suffix == QLatin1String("svg")) {
        // SVG is always 1000 units wide, with 40 units added to the height.
        const int w = 1000, h = int(std::lround(w * aspect)) + 40;
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg))
            return fail(QStringLiteral("无法保存图片 %1：无法生成SVG图形。").arg(QDir::toNativeSeparators(path)));
        painter.fillRect(QRectF(0, 0, w, h), Qt::white);
        paintDrawing(painter, picture, QRectF(0, 0, w, h), title);
        painter.end();
#endif
    } else {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        // At 300 dpi, pdf.width() and pdf.height() below are in dots inside the 15 mm margins.
        pdf.setResolution(300);
        pdf.setPageOrientation(wide(picture) ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(QStringLiteral("无法保存图片 %1：无法生成PDF文件。").arg(QDir::toNativeSeparators(path)));
        paintPage(painter, picture, title, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
    }
    file.close();
    // A returned failure text is passed on as the reason.
    if (auto failure = writeFileAtomically(path, file.data()))
        return fail(*failure);
    return true;
}

SavePathProvider setSavePathProvider(SavePathProvider provider)
{
    // Returns the old provider so a test can restore it. An empty provider brings back the dialog.
    SavePathProvider previous = std::move(savePathProvider());
    savePathProvider() = std::move(provider);
    return previous;
}

QString askSavePath(const QString& suggestion)
{
    // A provider's answer is returned as it is, without suffix completion.
    if (savePathProvider())
        return savePathProvider()(suggestion);
    QString selected;
#ifdef SUITE_HAS_SVG
    const QString filter = QStringLiteral("PNG 图片 (*.png);;SVG 图形 (*.svg);;PDF 文件 (*.pdf)");
#else
    const QString filter = QStringLiteral("PNG 图片 (*.png);;PDF 文件 (*.pdf)");
#endif
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("保存图片"), suggestion,
                                                filter, &selected);
    // A name typed without a suffix takes the one of the chosen file type.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        if (selected.contains(QLatin1String("*.svg")))
            path += QLatin1String(".svg");
        else if (selected.contains(QLatin1String("*.pdf")))
            path += QLatin1String(".pdf");
        else
            path += QLatin1String(".png");
    }
    return path;
}

QString askTextSavePath(const QString& suggestion)
{
    // Shares the provider used for pictures, so one test hook answers both kinds of save.
    if (savePathProvider())
        return savePathProvider()(suggestion);
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("保存文本文件"),
                                                suggestion, QStringLiteral("文本文件 (*.txt)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".txt");
    return path;
}

// ---- PictureView ---------------------------------------------------------

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rect white, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

PictureView::~PictureView() = default;

void PictureView::setDrawing(drawing::Drawing picture)
{
    drawing_ = std::move(picture);
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintDrawing(painter, drawing_, QRectF(rect()));
    // The same fitInside mapping, with no title, that paintDrawing used, so the highlight lies
    // exactly on the drawn member.
    const std::optional<Mapping> map = fitInside(drawing_, QRectF(rect()));
    if (!highlight_ || !map)
        return;
    // The member over the picture, wide and translucent, and the section on it.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A 7-px orange line at alpha 170 lets the member show through it.
    QPen pen(QColor(255, 140, 0, 170), 7);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine((*map)(highlight_->start), (*map)(highlight_->end));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse((*map)(highlight_->at), 4.5, 4.5);
}

std::optional<drawing::Point> PictureView::toDrawing(QPointF point, double* pixel) const
{
    const std::optional<Mapping> map = fitInside(drawing_, QRectF(rect()));
    if (!map)
        return std::nullopt;
    if (pixel)
        *pixel = 1 / map->scale;
    // This is the inverse of Mapping. With the numbers above, (11,17) gives (0 + 6/2, 10 - 12/2) =
    // (3,4), and pixel is 1/scale = 0.5.
    return drawing::Point{map->left + (point.x() - map->x0) / map->scale,
                          map->top - (point.y() - map->y0) / map->scale};
}

void PictureView::setHighlight(std::optional<Highlight> highlight)
{
    highlight_ = highlight;
    update();
}

void PictureView::setHoverAction(HoverAction action)
{
    hover_ = std::move(action);
    // Mouse tracking is on only while an action is set, so moves arrive without a button held.
    setMouseTracking(static_cast<bool>(hover_));
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    double pixel = 0;
    if (!hover_)
        return;
    // Points outside the picture still map; nothing is reported only when nothing can be drawn.
    if (const auto p = toDrawing(event->position(), &pixel))
        hover_(*p, pixel);
}

void PictureView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving sends nullopt, which the screen treats as no member under the pointer.
    if (hover_)
        hover_(std::nullopt, 0);
}

// ---- printing --------------------------------------------------------------

PicturePrinter& picturePrinter() { return currentPicturePrinter() ? *currentPicturePrinter() : systemPicturePrinter(); }

// Only the pointer is stored and nothing is deleted here. Null restores the system printer, and
// the previous pointer is returned.
PicturePrinter* setPicturePrinter(PicturePrinter* printer)
{
    PicturePrinter* previous = currentPicturePrinter();
    currentPicturePrinter() = printer;
    return previous;
}

QtPicturePrinter& systemPicturePrinter()
{
    static QtPicturePrinter real;
    return real;
}

// Records only the title and the label texts, one page per call, so a test can check what would
// have been printed.
void CapturePicturePrinter::printPicture(const drawing::Drawing& picture, const QString& title)
{
    Page page;
    page.title = title;
    for (const drawing::Label& l : picture.labels)
        page.labels << QString::fromStdString(l.text);
    pages_.append(page);
}

void QtPicturePrinter::setPdfPathProvider(std::function<QString()> provider) { pdfPath_ = std::move(provider); }

void QtPicturePrinter::setUseDefaultPrinter(bool use) { useDefaultPrinter_ = use; }

void QtPicturePrinter::printPicture(const drawing::Drawing& picture, const QString& title)
{
    // A printer is used only when useDefaultPrinter_ is set and a default printer exists.
    // Otherwise the user is offered a PDF instead.
    const bool printerThere = useDefaultPrinter_ && !QPrinterInfo::defaultPrinter().isNull();
    QString pdfPath;
    if (!printerThere) {
        if (!dialogs().question(QStringLiteral("没有找到默认打印机，无法打印。是否把打印内容保存为PDF文件？")))
            return;
        // A set provider replaces the dialog; an empty path cancels printing.
        pdfPath = pdfPath_ ? pdfPath_() : askPdfPath();
        if (pdfPath.isEmpty())
            return;
    }
    // pdfPath stays empty on the printer path; the checks below use that to tell the two outputs
    // apart.
    PrintDevice output(pdfPath, title);
    QPagedPaintDevice* device = output.device();
    device->setPageOrientation(wide(picture) ? QPageLayout::Landscape : QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(device)) {
        dialogs().message(pdfPath.isEmpty()
                              ? QStringLiteral("无法在默认打印机上打印。")
                              : QStringLiteral("无法生成PDF文件 %1。").arg(QDir::toNativeSeparators(pdfPath)));
        return;
    }
    paintPage(painter, picture, title, QRectF(0, 0, device->width(), device->height()));
    painter.end();
    // Printer output ends here silently. A PDF is completed by finish(), whose failure text or a
    // confirmation is shown.
    if (pdfPath.isEmpty())
        return;
    if (auto failure = output.finish())
        dialogs().message(*failure);
    else
        dialogs().message(QStringLiteral("打印内容已保存为PDF文件：%1").arg(QDir::toNativeSeparators(pdfPath)));
}

}  // namespace platform
