#pragma once

#include "documents/DocumentLines.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::documents {

// What Enter in a box of the entry row does once the screen has handled it.
struct EnterStep {
    enum class Kind { Next, Stay, Focus, Commit };
    Kind kind = Kind::Next;
    int column = 0;

    // On along the document's Enter moves (or commit, in the commit column's box).
    static EnterStep Next() { return {}; }
    // The focus stays (the screen refused the value or opened a search of its own).
    static EnterStep Stay() { return {Kind::Stay}; }
    static EnterStep Focus(int column) { return {Kind::Focus, column}; }
    static EnterStep Commit() { return {Kind::Commit}; }
};

// The line entry of a document screen: a row of boxes, one per column the user types or sees, over
// the line grid `MSF`, the newest line on top.
// - Enter moves through the boxes as the document's layout says and commits the line from the last;
//   a screen adds its own work to Enter in a box (an item lookup) with setEnterHandler.
// - Left at the start of a box moves back as the layout says; Left in Code unlocks S.No, where the
//   serial of a line and Enter open it for correction. Up in Code asks the screen for its header.
// - Double click (or F3) on a grid line, or Ctrl+F in Code, opens a line for correction; committing
//   rewrites it. Delete on a grid line and Ctrl+Del in Code remove a line after asking.
// Every rule and every write is the engine's (DocumentLines); this widget shows and forwards.
class LineEntryGrid : public QWidget {
    Q_OBJECT
public:
    LineEntryGrid(Session& session, DocumentLines& lines, QWidget* parent = nullptr);

    DocumentLines& lines() const { return lines_; }
    ui::FlexGrid* grid() const { return grid_; }
    // The box of a column; nullptr when the column has none.
    QLineEdit* field(int column) const;
    // A cell of the line being typed: the text of its box, or for a column without a box (a cost,
    // the pieces per pack) the value the screen keeps with the line.
    QString fieldText(int column) const;
    void setFieldText(int column, const QString& text);
    // The line being typed: each box's text, and the kept values of the columns without a box.
    Line typedLine() const;
    void setEnterHandler(int column, std::function<EnterStep()> handler);

    // Draws the lines again and empties the entry row (after the lines were restored, loaded or
    // cleared).
    void refresh();
    // "Restore Unsaved": the lines of this user's autosave rows, in place of the lines shown (the
    // screen asks first when they are not saved); false when there were none (the refusal was
    // shown) or the database failed.
    bool restoreUnsaved();
    // Empties the entry row, ends a correction, shows the next serial and puts the focus on Code.
    void clearEntry();
    void focusField(int column);

signals:
    // The lines changed: a line was committed or removed, or they were drawn again.
    void linesChanged();
    // Up in Code: the screen's header field (supplier, patient) takes the focus.
    void headerRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void drawLines();
    void enterIn(int column);
    bool leftFrom(int column, const QLineEdit* box);
    void commit();
    void openForCorrection(int serial);
    void serialEntered();
    void lockSerial();
    void removeSelected();
    void removeCode();
    void showLine(const Line& line);
    void showSerial();
    int selectedSerial() const;
    bool run(const std::function<void()>& work);

    Session& session_;
    DocumentLines& lines_;
    ui::FlexGrid* grid_ = nullptr;
    QHash<int, QLineEdit*> fields_;
    QHash<QObject*, int> columnOfField_;
    QHash<int, std::function<EnterStep()>> enterHandlers_;
    // The line being typed, for its cells without a box.
    Line typing_;
};

} // namespace medvale::documents
