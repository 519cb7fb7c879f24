/*
 * Puts a print document on a paged device, into a PDF file or onto a preview image, each time
 * through a PrintCanvas on a painter.
 */
#include "ui/report/DocumentOutput.h"

#include "ui/report/PrintCanvas.h"
#include "ui/report/PrintDocument.h"
#include "ui/report/ReportError.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace medvale::ui::report {

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double InchesPerMetre = 39.3700787;

} // namespace

bool PaintAllPages(const PrintDocument& document, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PrintCanvas canvas(painter);
    for (int page = 0; page < document.pageCount(); ++page) {
        // The device starts on its first page, so a new page is opened only between pages.
        if (page > 0)
            device.newPage();
        document.paintPage(canvas, page);
    }
    return painter.end();
}

void WritePdf(const PrintDocument& document, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setTitle(document.title());
        writer.setCreator("Medvale");
        writer.setPageLayout(document.pageLayout());
        if (PaintAllPages(document, writer))
            return;
    }
    QFile::remove(path);
    throw ReportError("The PDF file " + path + " cannot be written.");
}

QImage RenderPage(const PrintDocument& document, int page, double dotsPerInch) {
    const QSizeF paper = document.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Paper millimetres over 25.4 times the dots per inch: A4 at 96 dpi is 210/25.4*96 = 793.7 by
    // 1122.5, rounded up to 794 by 1123 pixels.
    const QSize pixels(static_cast<int>(std::ceil(paper.width() / MillimetresPerInch * dotsPerInch)),
                       static_cast<int>(std::ceil(paper.height() / MillimetresPerInch * dotsPerInch)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // 96 dpi gives lround(3779.5) = 3780 dots per metre, so the image carries its resolution.
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch * InchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    PrintCanvas canvas(painter);
    document.paintPage(canvas, page);
    return image;
}

} // namespace medvale::ui::report
