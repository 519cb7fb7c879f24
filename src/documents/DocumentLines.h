#pragma once

#include "core/Session.h"
#include "documents/LineLayout.h"

#include <optional>
#include <vector>

namespace medvale::documents {

// The lines of a document being typed (a purchase, a sale, their returns), and their autosave rows.
//
// The newest line is on top; serials count the lines in the order they were entered, so the oldest
// line is 1. The autosave table keeps one row per line for this user on this workstation, with the
// line's serial as SNO; after every step (commit, correction, removal, restore, load) the rows equal
// the lines, and each step is one transaction. Other users' rows and this user's rows on other
// workstations are never touched. Clearing the lines leaves the rows, so "Restore Unsaved" can bring
// back a document that was never saved; the first line of the next document replaces them.
class DocumentLines {
public:
    DocumentLines(Session& session, LineLayout layout);

    const LineLayout& layout() const { return layout_; }
    // Newest first, as the grid shows them.
    const std::vector<Line>& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    bool empty() const { return lines_.empty(); }
    int nextSerial() const { return count() + 1; }
    const Line* line(int serial) const;
    // The newest line whose code is `code` (trimmed, whatever the case).
    const Line* lineWithCode(const QString& code) const;
    // The sum of one column over all lines.
    Money total(int column) const;
    // Whether a line other than the one being corrected has the same cells in `columns`, compared
    // trimmed and whatever the case.
    bool duplicates(const Line& line, const std::vector<int>& columns) const;

    // Opens a line for correction: the next commit rewrites it. Nullptr when no line has the serial.
    const Line* correct(int serial);
    std::optional<int> correcting() const { return correcting_; }
    void endCorrection() { correcting_.reset(); }

    // Commits the typed line: its cells are brought to their shown form, computed and checked, then
    // it becomes the newest line with the next serial, or rewrites the line being corrected. A
    // refusal names the column whose box takes the focus; nothing is written then.
    LineOutcome commit(Line typed, const Ask& ask);
    // Removes the line after asking "Do you want to delete this item?"; the lines entered after it
    // move down one serial, and so do their autosave rows.
    Outcome<> remove(int serial, const Ask& ask);
    // Removes the newest line with the code after asking the layout's question.
    Outcome<> removeCode(const QString& code, const Ask& ask);

    // The document's header values (supplier, patient, card ...) by autosave column: written to every
    // row now and with every later line.
    void setHeader(const QVariantMap& values);
    const QVariantMap& header() const { return header_; }

    // "Restore Unsaved": the lines again from this user's autosave rows on this workstation, oldest
    // (lowest SNO) first, numbered 1, 2, 3 ...; their header values are taken from the first row.
    // Refused ("Record does not exist") when there are none.
    Outcome<> restore();
    // The lines of a saved document, oldest first, numbered 1, 2, 3 ...; the autosave rows are
    // replaced by them, so an interrupted correction of a saved document can be restored too.
    void load(const std::vector<Line>& oldestFirst);
    // A new document: no lines. The autosave rows stay until the first line of the new document.
    void clear();
    // Removes this user's autosave rows on this workstation (the document was saved, or the user
    // threw it away); the lines stay.
    void discardAutosave();

private:
    LineOutcome normalise(Line& line) const;
    void insertRow(const Line& line, const QVariantMap& header);
    bool updateRow(const Line& line);
    bool rowsMatchLines();
    void deleteRows();
    void rewriteRows(const std::vector<Line>& lines, const QVariantMap& header);
    void removeAt(std::size_t index);
    QString owner() const;
    QVariantList ownerValues() const;

    Session& session_;
    LineLayout layout_;
    std::vector<Line> lines_;
    std::optional<int> correcting_;
    QVariantMap header_;
};

} // namespace medvale::documents
