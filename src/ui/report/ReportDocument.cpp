/*
 * Turns a layout and its related data into placed bands and paints them page by page. The
 * constructor checks that the layout's group levels match the data's levels, binds each text box
 * to a query column, and then lays out the whole report at once. So bands_, pageStarts_ and the
 * page count are final before any page is painted or any text is read. placeRows walks the data
 * depth first, and place moves a band that does not fit to a new page, closing the old page with
 * its footer and opening the new one with its header. Text is looked up at paint time from each
 * band's level and row.
 */
#include "ui/report/ReportDocument.h"

#include "ui/report/PrintCanvas.h"
#include "ui/report/ReportError.h"
#include "ui/report/ValueFormat.h"

namespace medvale::ui::report {

ReportDocument::ReportDocument(ReportLayout layout, ReportData data)
    : layout_(std::move(layout))
    , data_(std::move(data)) {
    // A layout with group levels 1 and 2 needs three data levels: one for each group plus one for
    // the detail band.
    if (layout_.groupLevels() + 1 != data_.levelCount())
        throw ReportError(QString("Report %1 has %2 levels of bands but its data has %3 levels.")
                              .arg(layout_.name())
                              .arg(layout_.groupLevels() + 1)
                              .arg(data_.levelCount()));
    bindColumns();
    layOut();
}

// Band tops already include the top margin, and paintPage adds the left margin itself, so the page
// returned carries zero margins.
QPageLayout ReportDocument::pageLayout() const {
    QPageLayout page = layout_.page();
    page.setMargins(QMarginsF());
    return page;
}

// Maps a band to the data level whose rows it shows. The detail band shows the last level and a
// group band of level n shows level n-1. Bands without a query get -1.
int ReportDocument::levelOf(const ReportSection& section) const {
    switch (section.kind) {
    case SectionKind::Detail:
        return data_.levelCount() - 1;
    case SectionKind::GroupHeader:
    case SectionKind::GroupFooter:
        return section.level - 1;
    default:
        return -1;
    }
}

void ReportDocument::bindColumns() {
    for (const ReportSection& section : layout_.sections()) {
        std::vector<int> columns;
        const int level = levelOf(section);
        // Only text boxes count, so controls [label, text box, line, text box] get the list [-1,
        // 0, -1, 1].
        int next = 0;
        for (const ReportControl& control : section.controls)
            columns.push_back(control.type == ControlType::TextBox ? next++ : -1);
        // Bands without a level are not checked, and fewer text boxes than columns is allowed.
        if (level >= 0 && next > data_.table(level).columns.size())
            throw ReportError(QString("Report %1: %2 has %3 text boxes but its query has %4 columns.")
                                  .arg(layout_.name(), section.name)
                                  .arg(next)
                                  .arg(data_.table(level).columns.size()));
        // columns_ follows the order of layout_.sections(), so text() can find a section's list by
        // that section's index.
        columns_.push_back(std::move(columns));
    }
}

void ReportDocument::layOut() {
    const QPageLayout& page = layout_.page();
    const QRectF paper = page.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = page.margins(QPageLayout::Millimeter);
    const ReportSection* pageFooter = layout_.find(SectionKind::PageFooter);
    bodyTop_ = margins.top();
    // The page footer's height is reserved above the bottom margin. For example, A4 portrait (297
    // mm) with a 10 mm bottom margin and an 8 mm footer gives a body that ends at 279 mm.
    bodyBottom_ = paper.height() - margins.bottom() - (pageFooter != nullptr ? pageFooter->height : 0);

    // The first page starts at band 0; place pushes each later start when it breaks the page.
    pageStarts_.push_back(0);
    y_ = bodyTop_;
    // On the first page the report header comes before the page header.
    place(layout_.find(SectionKind::ReportHeader), -1, -1);
    if (const ReportSection* header = layout_.find(SectionKind::PageHeader))
        place(header, -1, -1);
    placeRows(0, -1);
    place(layout_.find(SectionKind::ReportFooter), -1, -1);
    // Adds the page footer to the last page, which no page break has closed.
    finishPage();
}

// For a row above the last level, places its group header, then its child rows recursively, then
// its group footer. Each row of the last level gets the detail band.
void ReportDocument::placeRows(int level, int parentRow) {
    const int last = data_.levelCount() - 1;
    const ReportSection* detail = layout_.find(SectionKind::Detail);
    for (int row : data_.children(level, parentRow)) {
        if (level == last) {
            place(detail, level, row);
            continue;
        }
        const ReportSection* header = layout_.find(SectionKind::GroupHeader, level + 1);
        // The group header is kept with the first band that follows it, so the header moves to the
        // next page rather than stand alone at the bottom. firstChild is not null: the layout
        // reader requires a detail band and a header for every group level, and the constructor
        // matched those levels to the data.
        const ReportSection* firstChild =
            level + 1 == last ? detail : layout_.find(SectionKind::GroupHeader, level + 2);
        place(header, level, row, firstChild->height);
        placeRows(level + 1, row);
        place(layout_.find(SectionKind::GroupFooter, level + 1), level, row);
    }
}

// Places a band where the page has room for it (and for `keepWith` millimetres after it), else at
// the top of the next page. A band taller than a whole page is placed anyway and cut at its foot.
void ReportDocument::place(const ReportSection* section, int level, int row, double keepWith) {
    if (section == nullptr)
        return;
    // A page holding only its page header, or nothing, is never broken, so a band that does not
    // fit an empty page stays there instead of opening page after page. bands_.back() is read only
    // once y_ has passed the body top, which means a band has been placed.
    const bool pageHasBody = y_ > bodyTop_ && bands_.back().section->kind != SectionKind::PageHeader;
    // Example: with the body ending at 279 mm, y_ at 272 and a band 8 mm high, 280 exceeds 279 and
    // the band goes to the next page.
    if (y_ + section->height + keepWith > bodyBottom_ && pageHasBody) {
        // finishPage runs before the new start is pushed, so the footer belongs to the page it
        // closes.
        finishPage();
        pageStarts_.push_back(bands_.size());
        y_ = bodyTop_;
        startPage();
    }
    bands_.push_back({section, pageCount() - 1, y_, level, row});
    y_ += section->height;
}

void ReportDocument::startPage() {
    if (const ReportSection* header = layout_.find(SectionKind::PageHeader)) {
        bands_.push_back({header, pageCount() - 1, y_, -1, -1});
        y_ += header->height;
    }
}

// The footer sits at bodyBottom_, the space reserved for it, however far down the page's bands
// reached.
void ReportDocument::finishPage() {
    if (const ReportSection* footer = layout_.find(SectionKind::PageFooter))
        bands_.push_back({footer, pageCount() - 1, bodyBottom_, -1, -1});
}

QString ReportDocument::text(const PlacedBand& band, const ReportControl& control) const {
    switch (control.type) {
    case ControlType::Label:
        return control.text;
    case ControlType::PageNumber: {
        QString text = control.text;
        // Pages are numbered from 1, so on the second of three pages "Page {page} of {pages}"
        // becomes "Page 2 of 3". The total is known because the constructor finishes the whole
        // layout first.
        return text.replace("{page}", QString::number(band.page + 1))
            .replace("{pages}", QString::number(pageCount()));
    }
    case ControlType::TextBox: {
        // Bands without data carry row -1 and show nothing.
        if (band.row < 0)
            return {};
        // Both indices are found by address, so control must be an element of
        // band.section->controls and band.section one of layout_'s sections.
        const auto index = static_cast<std::size_t>(&control - band.section->controls.data());
        const auto sectionIndex = static_cast<std::size_t>(band.section - layout_.sections().data());
        const int column = columns_.at(sectionIndex).at(index);
        return FormatValue(data_.table(band.level).rows.at(band.row).at(column), control.format);
    }
    default:
        return {};
    }
}

// layout_.section throws when the section is missing. A control name that is not found, or a
// hidden control, simply adds nothing.
QStringList ReportDocument::texts(const QString& section, const QString& control) const {
    const ReportSection& wanted = layout_.section(section);
    QStringList texts;
    for (const PlacedBand& band : bands_) {
        if (band.section != &wanted)
            continue;
        for (const ReportControl& candidate : wanted.controls)
            if (candidate.name == control && candidate.visible)
                texts << text(band, candidate);
    }
    return texts;
}

void ReportDocument::paintPage(PrintCanvas& canvas, int page) const {
    const std::size_t first = pageStarts_.at(page);
    // The last page runs to the end of bands_; every other page ends where the next page starts.
    const std::size_t end = page + 1 < pageCount() ? pageStarts_.at(page + 1) : bands_.size();
    const double left = layout_.page().margins(QPageLayout::Millimeter).left();
    for (std::size_t i = first; i < end; ++i) {
        const PlacedBand& band = bands_[i];
        for (const ReportControl& control : band.section->controls)
            if (control.visible)
                paintControl(canvas, band, control, QPointF(left, band.top));
    }
}

void ReportDocument::paintControl(PrintCanvas& canvas, const PlacedBand& band, const ReportControl& control,
                                  const QPointF& origin) const {
    const QRectF box = control.box.translated(origin);
    switch (control.type) {
    case ControlType::Line:
        canvas.drawLine(control.line.translated(origin), control.lineWidth);
        return;
    case ControlType::Shape:
        // Rounded corners use a radius of a sixth of the shorter side, so a 30 by 12 mm box gets 2
        // mm corners.
        if (control.shape == ShapeKind::Ellipse)
            canvas.drawEllipse(box, control.lineWidth);
        else if (control.shape == ShapeKind::RoundedRectangle)
            canvas.drawRoundedRect(box, std::min(box.width(), box.height()) / 6, control.lineWidth);
        else
            canvas.drawRect(box, control.lineWidth);
        return;
    case ControlType::Picture:
        canvas.drawImage(box, control.picture);
        return;
    // Labels, text boxes and page numbers reach this branch. They draw their text in the box and
    // are framed only when the control has a border.
    default:
        canvas.setFont(control.font);
        canvas.drawText(box, text(band, control), control.alignment, control.wordWrap);
        if (control.border)
            canvas.drawRect(box, control.lineWidth);
    }
}

} // namespace medvale::ui::report
