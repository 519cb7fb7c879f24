/*
 * Holds the caller's title, paper, page count and drawing, with the paper's margins cleared.
 */
#include "ui/report/DrawnDocument.h"

namespace medvale::ui::report {

DrawnDocument::DrawnDocument(QString title, const QPageLayout& page, int pages, Drawing drawing)
    : title_(std::move(title))
    , page_(page)
    , pages_(pages)
    , drawing_(std::move(drawing)) {
    page_.setMargins(QMarginsF());
}

} // namespace medvale::ui::report
