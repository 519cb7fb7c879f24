#pragma once

#include <QPageLayout>
#include <QString>

namespace medvale::ui::report {

class PrintCanvas;

// Anything the program prints: a filled report or a directly drawn receipt. Pages are painted one
// at a time, so the preview draws only the page it shows and PDF and paper draw them all.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;

    // The name of the print job and of the preview.
    virtual QString title() const = 0;
    // Paper size and orientation; the document draws its own margins.
    virtual QPageLayout pageLayout() const = 0;
    virtual int pageCount() const = 0;
    // Draws page `page` (from 0) on a canvas of the full paper.
    virtual void paintPage(PrintCanvas& canvas, int page) const = 0;
};

} // namespace medvale::ui::report
