#pragma once

#include "laboratory/ListQuery.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The grid's query for the search box's text.
using SearchQuery = std::function<ListQuery(const QString& text)>;

// The "Search" frame of the laboratory screens: lab invoices of the patients found by the typed text.
// A double-click or Enter on a row chooses the row's value of `chosenColumn` (its lab number, or its
// MR number); Esc closes the frame.
class PatientSearchPanel : public QGroupBox {
    Q_OBJECT
public:
    PatientSearchPanel(Session& session, SearchQuery query, QString chosenColumn, QWidget* parent);

    // Shows the frame over the screen with every invoice listed and the focus in the search box.
    void open();
    // Refills the grid for the search box's text; the screen runs it guarded.
    void search();

signals:
    void chosen(const QString& value);
    void closed();
    void searchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);

    Session& session_;
    SearchQuery query_;
    QString chosenColumn_;
    QLineEdit* text_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
};

} // namespace medvale::laboratory
