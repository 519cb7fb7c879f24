#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace medvale::ui::report {

class PrintDocument;

// Paints every page of the document on a printer or PDF writer whose page layout is already set.
// Returns false when the device cannot be painted on.
bool PaintAllPages(const PrintDocument& document, QPagedPaintDevice& device);
// Writes the document as a PDF file. Throws ReportError when the file cannot be written.
void WritePdf(const PrintDocument& document, const QString& path);
// One page as a picture at `dotsPerInch`, on white paper: what the preview shows.
QImage RenderPage(const PrintDocument& document, int page, double dotsPerInch);

} // namespace medvale::ui::report
