#pragma once

#include "ui/report/PrintDocument.h"

#include <functional>

namespace medvale::ui::report {

// An output drawn line by line rather than from a layout (a receipt, an invoice on a roll printer):
// the caller's drawing code made a document, so it previews, prints and writes PDF as a report does.
class DrawnDocument final : public PrintDocument {
public:
    // Draws page `page` (from 0) of the output.
    using Drawing = std::function<void(PrintCanvas& canvas, int page)>;

    // `page` gives the paper (a roll printer's is narrow and as long as the output needs); its
    // margins are ignored, the drawing places everything itself.
    DrawnDocument(QString title, const QPageLayout& page, int pages, Drawing drawing);

    QString title() const override { return title_; }
    QPageLayout pageLayout() const override { return page_; }
    int pageCount() const override { return pages_; }
    void paintPage(PrintCanvas& canvas, int page) const override { drawing_(canvas, page); }

private:
    QString title_;
    QPageLayout page_;
    int pages_;
    Drawing drawing_;
};

} // namespace medvale::ui::report
