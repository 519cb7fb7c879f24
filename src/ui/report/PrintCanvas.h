#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

class QPainter;

namespace medvale::ui::report {

// Drawing in millimetres from the paper's top-left corner, on whatever the painter paints: a
// printer, a PDF file or the preview's page image. Fonts keep their point sizes, so one drawing
// looks the same on each. Receipts and other outputs drawn line by line use it directly; reports
// draw their bands through it.
class PrintCanvas {
public:
    // The painter must be active on its device.
    explicit PrintCanvas(QPainter& painter);

    void setFont(const QFont& font);
    // Text inside a box, aligned within it; with `wordWrap` it breaks into lines, otherwise it is cut
    // at the box's edge.
    void drawText(const QRectF& box, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wordWrap = false);
    // Text whose baseline starts at a point.
    void drawText(const QPointF& baseline, const QString& text);
    void drawLine(const QLineF& line, double widthMm = 0.2);
    void drawRect(const QRectF& box, double widthMm = 0.2);
    void drawRoundedRect(const QRectF& box, double radiusMm, double widthMm = 0.2);
    void drawEllipse(const QRectF& box, double widthMm = 0.2);
    // The image scaled into the box, keeping its proportions, centred.
    void drawImage(const QRectF& box, const QImage& image);

private:
    QPointF toDevice(const QPointF& mm) const;
    QRectF toDevice(const QRectF& mm) const;
    void setPen(double widthMm);

    QPainter& painter_;
    double xScale_;
    double yScale_;
};

} // namespace medvale::ui::report
