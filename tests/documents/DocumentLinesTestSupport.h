#pragma once

#include "documents/DocumentLines.h"
#include "documents/PurchaseLines.h"
#include "documents/SaleLines.h"

#include <string>
#include <vector>

namespace medvale::test {

// The four documents' line layouts, by name, for tables of cases that run over each.
struct NamedLayout {
    const char* name;
    documents::LineLayout (*layout)();
};

inline const std::vector<NamedLayout>& AllLineLayouts() {
    static const std::vector<NamedLayout> layouts{
        {"purchase", documents::PurchaseLineLayout},
        {"purchase return", documents::PurchaseReturnLineLayout},
        {"sale", documents::SaleLineLayout},
        {"sale return", documents::SaleReturnLineLayout},
    };
    return layouts;
}

// The column of the layout holding packs ("Qty" on purchases, "Pack Qty" on sales).
inline int PacksColumn(const documents::LineLayout& layout) {
    const int purchase = layout.column("Qty");
    return purchase >= 0 ? purchase : layout.column("Pack Qty");
}

// A typed line of `packs` packs of an item in a batch, with prices that make a profit.
inline documents::Line TypedLine(const documents::LineLayout& layout, const QString& code,
                                 const QString& batch, int packs) {
    documents::Line line(layout.columnCount());
    const std::vector<std::pair<QString, QString>> cells{
        {"Code", code},   {"Item Name", "Item " + code},
        {"Batch", batch}, {"ExpDate", "Dec-2029"},
        {"Retail", "12"}, {"TP", "10"},
        {"Cost", "5"},    {"Pack", "1"},
    };
    for (const auto& [header, text] : cells)
        if (const int column = layout.column(header); column >= 0)
            line.set(column, text);
    line.set(PacksColumn(layout), QString::number(packs));
    return line;
}

// A line as "serial code batch packs".
inline std::string LineText(const documents::LineLayout& layout, const documents::Line& line) {
    return QStringList{line.text(0), line.text(layout.codeColumn), line.text(layout.column("Batch")),
                       line.text(PacksColumn(layout))}
        .join(' ')
        .toStdString();
}

// The lines oldest first, as LineText.
inline std::vector<std::string> LinesOldestFirst(const documents::DocumentLines& lines) {
    std::vector<std::string> texts;
    for (auto line = lines.lines().rbegin(); line != lines.lines().rend(); ++line)
        texts.push_back(LineText(lines.layout(), *line));
    return texts;
}

// The autosave rows of one user on one workstation by SNO, as LineText.
inline std::vector<std::string> AutosaveRows(Session& session, const documents::LineLayout& layout,
                                             qint64 user, const QString& workstation) {
    const QString packs = layout.columns[PacksColumn(layout)].autosaveColumn;
    Rows rows = session.Run("SELECT SNO, Code, Batch, " + packs + " FROM " + layout.autosaveTable +
                                " WHERE UID = ? AND CompN = ? ORDER BY SNO",
                            {user, workstation});
    std::vector<std::string> texts;
    while (rows.next())
        texts.push_back(QStringList{rows.value(0).toString(), rows.value(1).toString(),
                                    rows.value(2).toString(), rows.value(3).toString()}
                            .join(' ')
                            .toStdString());
    return texts;
}

} // namespace medvale::test
