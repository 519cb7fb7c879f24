#pragma once

#include <QGroupBox>

class QLineEdit;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The "Search" frame of the result entry screen: lab invoices of the patients found by the typed text.
// A double-click or Enter on a row chooses its lab number; Esc closes the frame.
class PatientSearchPanel : public QGroupBox {
    Q_OBJECT
public:
    PatientSearchPanel(Session& session, QWidget* parent);

    // Shows the frame over the screen with every invoice listed and the focus in the search box.
    void open();
    // Refills the grid for the search box's text; the screen runs it guarded.
    void search();

signals:
    void chosen(qint64 labNo);
    void closed();
    void searchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);

    Session& session_;
    QLineEdit* text_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
};

} // namespace medvale::laboratory
