#pragma once

#include "core/Outcome.h"
#include "reception/CatalogueControls.h"
#include "ui/Screen.h"

class QFormLayout;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::reception {

// Base of the fixed-size dialogs that keep one of the reception's catalogues (departments,
// consultants): the entry form above a grid of every entry, "Delete" and "Update" beside the grid
// for its current row, and "Save", "Clear", "Print" and "Close" below. The buttons follow what the
// catalogue allows.
class CatalogueDialog : public ui::Screen {
    Q_OBJECT
public:
    CatalogueDialog(const QString& name, const QString& caption, QSize size,
                    const ui::ScreenContext& context);

protected:
    // Lays the dialog out around the subclass's form; the grid is announced as `gridCaption`.
    void build(QFormLayout* form, const QString& gridCaption);

    void load() override;
    void showEvent(QShowEvent* event) override;

    // What the catalogue's service allows now.
    virtual CatalogueControls controls() const = 0;
    // "Clear": empties the form and proposes a new entry.
    virtual void clearForm() = 0;
    virtual void refreshGrid() = 0;
    virtual void save() = 0;
    // "Update": the grid's current row, whose entry has the id `id`, goes into the form.
    virtual void pick(int row, qint64 id) = 0;
    // "Delete" of the entry with the id.
    virtual Outcome<> removeEntry(qint64 id) = 0;
    // "Print": the catalogue's report; the dialog closes first.
    virtual void showReport() = 0;

    ui::FlexGrid* grid() const { return grid_; }

private:
    void clear();
    void remove();
    void update();
    void print();
    // The id in the grid's current row (its first column), or 0 when no data row is current.
    qint64 selectedId() const;

    QSize size_;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* update_ = nullptr;
};

} // namespace medvale::reception
