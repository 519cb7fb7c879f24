#pragma once

#include "ui/report/PrintDocument.h"
#include "ui/report/ReportData.h"
#include "ui/report/ReportLayout.h"

#include <QStringList>
#include <vector>

namespace medvale::ui::report {

// A layout bound to its data and laid out on pages. The report header opens the first page, the
// page header and page footer repeat on every page, each row of the first level brings its group
// header, its related rows and its group footer, and the report footer closes the report. A group
// header never stands alone at the bottom of a page.
//
// Binding: each text box of a detail or group band takes, in the order the band lists its
// controls, the next column of that band's query (the detail band the last level, a group band of
// level n the n-th level); labels, lines, pictures, shapes and page numbers take none.
class ReportDocument final : public PrintDocument {
public:
    // A band as placed on a page: its section, the page and the distance of its top edge from the
    // paper's top edge in millimetres, and the data row it shows (level and row are -1 for bands
    // without data).
    struct PlacedBand {
        const ReportSection* section;
        int page;
        double top;
        int level;
        int row;
    };

    // Throws ReportError when a band has more text boxes than its query has columns, or when the
    // layout's group levels do not match the data's levels.
    ReportDocument(ReportLayout layout, ReportData data);
    // The placed bands point into the document's own layout.
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    QString title() const override { return layout_.name(); }
    QPageLayout pageLayout() const override;
    int pageCount() const override { return static_cast<int>(pageStarts_.size()); }
    void paintPage(PrintCanvas& canvas, int page) const override;

    const ReportLayout& layout() const { return layout_; }
    const std::vector<PlacedBand>& bands() const { return bands_; }
    // What a control of a placed band shows: a label's caption, a text box's formatted value, a
    // page number's text; empty for the others.
    QString text(const PlacedBand& band, const ReportControl& control) const;
    // What the named control shows in every placed band of its section, in order.
    QStringList texts(const QString& section, const QString& control) const;

private:
    int levelOf(const ReportSection& section) const;
    void bindColumns();
    void layOut();
    void placeRows(int level, int parentRow);
    void place(const ReportSection* section, int level, int row, double keepWith = 0);
    void startPage();
    void finishPage();
    void paintControl(PrintCanvas& canvas, const PlacedBand& band, const ReportControl& control,
                      const QPointF& origin) const;

    ReportLayout layout_;
    ReportData data_;
    // For each control of each section: the column of its band's query it shows, or -1.
    std::vector<std::vector<int>> columns_;
    std::vector<PlacedBand> bands_;
    // The first placed band of each page.
    std::vector<std::size_t> pageStarts_;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
};

} // namespace medvale::ui::report
