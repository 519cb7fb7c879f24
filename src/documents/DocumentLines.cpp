/*
 * Keeps the lines of a document in memory, newest first, and mirrors them into the autosave table
 * as one row per line, keyed by SNO plus the user and workstation pair from owner() and
 * ownerValues(). Each public step builds the new line list in a copy, writes the rows inside
 * RunSave, and only then moves the copy into lines_, so lines_ stays as it was when the write
 * throws. Writes use the narrow statement first (insert, update, or delete and shift). They fall
 * back to rewriteRows when rowsMatchLines finds a different row count, or when a statement touches
 * other than one row. correcting_ holds the serial of the line open for correction, and is shifted
 * or dropped as lines are removed.
 */
#include "documents/DocumentLines.h"

#include "core/Transaction.h"

#include <stdexcept>

namespace medvale::documents {

namespace {

const QString DeleteTitle = "Delete";

// Cells are equal when they match after trimming, whatever the case: " ABC " equals "abc".
bool SameCell(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

DocumentLines::DocumentLines(Session& session, LineLayout layout)
    : session_(session)
    , layout_(std::move(layout)) {}

// Serials run 1..count with no gaps, as every step renumbers them, so the first match is the only
// one.
const Line* DocumentLines::line(int serial) const {
    for (const Line& line : lines_)
        if (line.serial() == serial)
            return &line;
    return nullptr;
}

// Because lines_ is ordered newest first, when two lines share a code the one entered later is
// found.
const Line* DocumentLines::lineWithCode(const QString& code) const {
    for (const Line& line : lines_)
        if (SameCell(line.text(layout_.codeColumn), code))
            return &line;
    return nullptr;
}

Money DocumentLines::total(int column) const {
    Money sum;
    for (const Line& line : lines_)
        sum += line.amount(column);
    return sum;
}

// Every listed column must match; with an empty `columns`, any line other than the one being
// corrected counts, so the result is true whenever such a line exists.
bool DocumentLines::duplicates(const Line& candidate, const std::vector<int>& columns) const {
    for (const Line& line : lines_) {
        // The line being corrected would match its own new cells, so it is left out.
        if (correcting_ && line.serial() == *correcting_)
            continue;
        bool same = true;
        for (int column : columns)
            same = same && SameCell(line.text(column), candidate.text(column));
        if (same)
            return true;
    }
    return false;
}

// An unknown serial leaves any correction already open in place.
const Line* DocumentLines::correct(int serial) {
    const Line* found = line(serial);
    if (found)
        correcting_ = serial;
    return found;
}

LineOutcome DocumentLines::commit(Line typed, const Ask& ask) {
    // If the line being corrected is gone, the commit adds a new line instead of rewriting one.
    if (correcting_ && !line(*correcting_))
        correcting_.reset();
    // A fresh line of the layout's width: typed cells past the layout are dropped, missing ones
    // stay as Line leaves them, and column 0 is never taken from the typed line.
    Line line(layout_.columnCount());
    for (int column = 1; column < layout_.columnCount() && column < typed.columns(); ++column)
        line.set(column, typed.text(column));
    line.set(0, QString::number(correcting_.value_or(nextSerial())));
    // Cells are normalised before compute sees them, and check sees computed cells and can call
    // back into this object (duplicates()) while lines_ still lacks the new line.
    if (LineOutcome refused = normalise(line); !refused.done())
        return refused;
    if (layout_.compute)
        layout_.compute(line);
    if (layout_.check)
        if (LineOutcome checked = layout_.check(line, *this, ask); !checked.done())
            return checked;

    // The new list is built aside; lines_ changes only after the save returns, so a failed save
    // leaves lines and correction untouched.
    std::vector<Line> after = lines_;
    if (correcting_) {
        for (Line& existing : after)
            if (existing.serial() == *correcting_)
                existing = line;
    } else {
        after.insert(after.begin(), line);
    }
    // Taken before the save, from the lines as they were.
    const bool first = lines_.empty();
    RunSave(session_, [&] {
        if (first) {
            // The first line of a document replaces the rows of the one before.
            deleteRows();
            insertRow(line, header_);
        } else if (!rowsMatchLines()) {
            rewriteRows(after, header_);
        } else if (!correcting_) {
            insertRow(line, header_);
        } else if (!updateRow(line)) {
            rewriteRows(after, header_);
        }
    });
    lines_ = std::move(after);
    correcting_.reset();
    return LineOutcome::Done();
}

Outcome<> DocumentLines::remove(int serial, const Ask& ask) {
    // An unknown serial counts as already removed, and nothing is asked.
    if (!line(serial))
        return Outcome<>::Done();
    // A "no" answer leaves lines and rows as they were.
    if (!ask(DeleteTitle, "Do you want to delete this item?"))
        return Outcome<>::Declined();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].serial() == serial) {
            removeAt(i);
            break;
        }
    return Outcome<>::Done();
}

Outcome<> DocumentLines::removeCode(const QString& code, const Ask& ask) {
    const Line* found = lineWithCode(code);
    if (!found)
        return Outcome<>::Done();
    if (!ask(DeleteTitle, layout_.removeCodeQuestion))
        return Outcome<>::Declined();
    // found points into lines_, so its distance from data() is its index.
    removeAt(static_cast<std::size_t>(found - lines_.data()));
    return Outcome<>::Done();
}

// The lines entered after the removed one move down one serial, in the grid and in the autosave rows.
void DocumentLines::removeAt(std::size_t index) {
    const int serial = lines_[index].serial();
    std::vector<Line> after = lines_;
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(index));
    for (Line& line : after)
        if (line.serial() > serial)
            line.set(0, QString::number(line.serial() - 1));
    RunSave(session_, [&] {
        if (!rowsMatchLines()) {
            rewriteRows(after, header_);
            return;
        }
        // The same three values (serial, user, workstation) feed both statements, whose
        // placeholders are in that order.
        QVariantList values{serial};
        values << ownerValues();
        const int removed =
            session_.Run("DELETE FROM " + layout_.autosaveTable + " WHERE SNO = ? AND " + owner(), values)
                .numRowsAffected();
        // Anything but one deleted row means the table had drifted from the lines, so the shift is
        // skipped and all rows are written again.
        if (removed != 1) {
            rewriteRows(after, header_);
            return;
        }
        session_.Run("UPDATE " + layout_.autosaveTable + " SET SNO = SNO - 1 WHERE SNO > ? AND " + owner(),
                     values);
    });
    lines_ = std::move(after);
    // A correction of the removed line ends; a correction of a later line follows its serial down
    // by one.
    if (correcting_ && *correcting_ == serial)
        correcting_.reset();
    else if (correcting_ && *correcting_ > serial)
        correcting_ = *correcting_ - 1;
}

void DocumentLines::setHeader(const QVariantMap& values) {
    QStringList assignments;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Only the layout's header column names reach the SQL text; any other key throws before
        // anything is written.
        if (!layout_.headerColumns.contains(it.key()))
            throw std::logic_error(("not a header column of the autosave table: " + it.key()).toStdString());
        // QVariantMap iterates in key order, so the assignments and the bound values line up.
        assignments << it.key() + " = ?";
        bound << it.value();
    }
    if (assignments.isEmpty())
        return;
    // While the document has no lines, the rows are the unsaved document before it, kept for restore.
    if (!lines_.empty())
        RunSave(session_, [&] {
            session_.Run("UPDATE " + layout_.autosaveTable + " SET " + assignments.join(", ") + " WHERE " +
                             owner(),
                         bound + ownerValues());
        });
    // header_ takes the values even with no lines, so the first insertRow writes them.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        header_[it.key()] = it.value();
}

Outcome<> DocumentLines::restore() {
    QStringList selected;
    for (const LineColumn& column : layout_.columns)
        if (!column.autosaveColumn.isEmpty())
            selected << column.autosaveColumn;
    // The select lists the autosaved line columns in layout order, then the header columns; field
    // walks each result row in that same order.
    selected << layout_.headerColumns;
    std::vector<Line> restored;
    QVariantMap header;
    RunSave(session_, [&] {
        // Cleared at the top so each run of this lambda starts from nothing.
        restored.clear();
        header.clear();
        Rows rows = session_.Run("SELECT " + selected.join(", ") + " FROM " + layout_.autosaveTable +
                                     " WHERE " + owner() + " ORDER BY SNO",
                                 ownerValues());
        while (rows.next()) {
            Line line(layout_.columnCount());
            int field = 0;
            for (int column = 0; column < layout_.columnCount(); ++column) {
                const LineColumn& described = layout_.columns[column];
                // Columns that are not autosaved: text stays empty, other kinds get the shown form
                // of an empty cell.
                if (!described.autosaveColumn.isEmpty())
                    line.set(column, CellFromSql(described, rows.value(field++)));
                else if (described.kind != CellKind::Text)
                    line.set(column, *NormalCell(described, {}));
            }
            // Header values are read from the first row only (lowest SNO); later rows leave those
            // fields unread.
            if (restored.empty())
                for (const QString& name : layout_.headerColumns)
                    header[name] = rows.value(field++);
            line.set(0, QString::number(restored.size() + 1));
            restored.insert(restored.begin(), line);
        }
        rows.finish();
        // Rewriting gives the table SNO 1..n again, matching the renumbered lines.
        if (!restored.empty())
            rewriteRows(restored, header);
    });
    // With no rows, lines, header and correction are left as they were.
    if (restored.empty())
        return Outcome<>::Stop("Record?", "Record does not exist");
    lines_ = std::move(restored);
    header_ = std::move(header);
    correcting_.reset();
    return Outcome<>::Done();
}

// Example: oldest first A, B, C become C 3, B 2, A 1, with C on top.
void DocumentLines::load(const std::vector<Line>& oldestFirst) {
    std::vector<Line> loaded;
    for (const Line& line : oldestFirst) {
        Line numbered = line;
        numbered.set(0, QString::number(loaded.size() + 1));
        loaded.insert(loaded.begin(), numbered);
    }
    // The rows carry the current header_.
    RunSave(session_, [&] { rewriteRows(loaded, header_); });
    lines_ = std::move(loaded);
    correcting_.reset();
}

void DocumentLines::clear() {
    lines_.clear();
    correcting_.reset();
    header_.clear();
}

void DocumentLines::discardAutosave() {
    RunSave(session_, [&] { deleteRows(); });
}

LineOutcome DocumentLines::normalise(Line& line) const {
    // Column 0 (the serial) is skipped; the first cell NormalCell rejects stops the walk and
    // returns its refusal, with earlier cells already rewritten in `line`.
    for (int column = 1; column < layout_.columnCount(); ++column) {
        const std::optional<QString> shown = NormalCell(layout_.columns[column], line.text(column));
        if (!shown)
            return RefuseCell(layout_.columns[column], column);
        line.set(column, *shown);
    }
    return LineOutcome::Done();
}

void DocumentLines::insertRow(const Line& line, const QVariantMap& header) {
    QStringList names;
    QVariantList values;
    // Names and values grow in the same order: autosaved columns, header columns (a key missing
    // from `header` binds an empty QVariant), then UID and CompN for the two ownerValues().
    for (int column = 0; column < layout_.columnCount(); ++column) {
        const LineColumn& described = layout_.columns[column];
        if (described.autosaveColumn.isEmpty())
            continue;
        names << described.autosaveColumn;
        values << CellToSql(described, line.text(column));
    }
    for (const QString& name : layout_.headerColumns) {
        names << name;
        values << header.value(name);
    }
    names << "UID"
          << "CompN";
    values << ownerValues();
    QStringList marks(names.size(), "?");
    session_.Run("INSERT INTO " + layout_.autosaveTable + " (" + names.join(", ") + ") VALUES (" +
                     marks.join(", ") + ")",
                 values);
}

bool DocumentLines::updateRow(const Line& line) {
    QStringList assignments;
    QVariantList values;
    // Column 0 stays out of SET; the serial is bound to SNO in WHERE, ahead of the owner values.
    // True only when one row changed.
    for (int column = 1; column < layout_.columnCount(); ++column) {
        const LineColumn& described = layout_.columns[column];
        if (described.autosaveColumn.isEmpty())
            continue;
        assignments << described.autosaveColumn + " = ?";
        values << CellToSql(described, line.text(column));
    }
    values << line.serial() << ownerValues();
    return session_
               .Run("UPDATE " + layout_.autosaveTable + " SET " + assignments.join(", ") +
                        " WHERE SNO = ? AND " + owner(),
                    values)
               .numRowsAffected() == 1;
}

// Whether the rows are one per line, as every step leaves them unless they were discarded or
// emptied meanwhile; a step then writes them all again.
bool DocumentLines::rowsMatchLines() {
    // Only the row count is compared, not the cells.
    Rows rows =
        session_.Run("SELECT count(*) FROM " + layout_.autosaveTable + " WHERE " + owner(), ownerValues());
    return rows.next() && rows.value(0).toLongLong() == count();
}

void DocumentLines::deleteRows() {
    session_.Run("DELETE FROM " + layout_.autosaveTable + " WHERE " + owner(), ownerValues());
}

// Makes the rows equal to `lines` whatever they held.
void DocumentLines::rewriteRows(const std::vector<Line>& lines, const QVariantMap& header) {
    deleteRows();
    // Lines are newest first, so walking backwards inserts the oldest row first.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        insertRow(*line, header);
}

QString DocumentLines::owner() const {
    // The placeholders' order must match ownerValues(): user id, then workstation.
    return "UID = ? AND CompN = ?";
}

QVariantList DocumentLines::ownerValues() const {
    return {session_.values().currentUserId, session_.workstation()};
}

} // namespace medvale::documents
