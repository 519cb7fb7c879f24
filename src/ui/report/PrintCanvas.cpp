/*
 * Turns millimetre drawing calls into painter calls in device units. The scale per millimetre
 * comes from the device's logical resolution, read once when the canvas is made. Every shape call
 * first sets a black pen of the requested width and no fill.
 */
#include "ui/report/PrintCanvas.h"

#include <QPaintDevice>
#include <QPainter>

namespace medvale::ui::report {

namespace {

constexpr double MillimetresPerInch = 25.4;

} // namespace

PrintCanvas::PrintCanvas(QPainter& painter)
    : painter_(painter)
    , xScale_(painter.device()->logicalDpiX() / MillimetresPerInch)
    , yScale_(painter.device()->logicalDpiY() / MillimetresPerInch) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPointF PrintCanvas::toDevice(const QPointF& mm) const {
    return {mm.x() * xScale_, mm.y() * yScale_};
}

QRectF PrintCanvas::toDevice(const QRectF& mm) const {
    return {toDevice(mm.topLeft()), toDevice(mm.bottomRight())};
}

void PrintCanvas::setPen(double widthMm) {
    QPen pen(Qt::black);
    pen.setWidthF(widthMm * xScale_);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

void PrintCanvas::setFont(const QFont& font) {
    painter_.setFont(font);
}

void PrintCanvas::drawText(const QRectF& box, const QString& text, Qt::Alignment alignment, bool wordWrap) {
    // Text is drawn with a plain black pen, whatever width the last shape left.
    painter_.setPen(Qt::black);
    const QRectF target = toDevice(box);
    // The painter state is saved and restored so that cutting text at its box does not clip later
    // drawing.
    painter_.save();
    painter_.setClipRect(target, Qt::IntersectClip);
    painter_.drawText(target, static_cast<int>(alignment) | (wordWrap ? Qt::TextWordWrap : 0), text);
    painter_.restore();
}

void PrintCanvas::drawText(const QPointF& baseline, const QString& text) {
    painter_.setPen(Qt::black);
    painter_.drawText(toDevice(baseline), text);
}

void PrintCanvas::drawLine(const QLineF& line, double widthMm) {
    setPen(widthMm);
    painter_.drawLine(toDevice(line.p1()), toDevice(line.p2()));
}

void PrintCanvas::drawRect(const QRectF& box, double widthMm) {
    setPen(widthMm);
    painter_.drawRect(toDevice(box));
}

void PrintCanvas::drawRoundedRect(const QRectF& box, double radiusMm, double widthMm) {
    setPen(widthMm);
    painter_.drawRoundedRect(toDevice(box), radiusMm * xScale_, radiusMm * yScale_);
}

void PrintCanvas::drawEllipse(const QRectF& box, double widthMm) {
    setPen(widthMm);
    painter_.drawEllipse(toDevice(box));
}

void PrintCanvas::drawImage(const QRectF& box, const QImage& image) {
    if (image.isNull())
        return;
    const QRectF target = toDevice(box);
    QSizeF size = image.size();
    // A 200 by 100 image in a 100 by 100 box becomes 100 by 50 and is placed 25 units below the
    // box's top.
    size.scale(target.size(), Qt::KeepAspectRatio);
    const QRectF placed(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter_.drawImage(placed, image);
}

} // namespace medvale::ui::report
