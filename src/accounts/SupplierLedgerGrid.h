#pragma once

#include <QTableWidget>

namespace medvale::accounts {

struct SupplierLedgerLine;

// The line grid of frmSuppAcc. "SID", "Details", "Paid" and "Received" take typing (the code and the
// amounts digits only); the other columns ignore every key. It reports an edited cell, Enter (also
// Enter that ends an edit) and F1 in "SID"; the Down arrow does nothing on a blank cell.
class SupplierLedgerGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { SNO, SID, Name, Details, Dat, PrevB, Credit, Debit, Bal, UID, CompN, Loc, ColumnCount };

    explicit SupplierLedgerGrid(QWidget* parent = nullptr);

    void showLines(const std::vector<SupplierLedgerLine>& lines, const QDate& date, qint64 user,
                   const QString& workstation);
    void showLine(int row, const SupplierLedgerLine& line, const QDate& date, qint64 user,
                  const QString& workstation);
    void goTo(int row, int column);

signals:
    void cellEdited(int row, int column, const QString& text);
    void enterPressed(int row, int column);
    void searchRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setCell(int row, int column, const QString& text);

    bool showing_ = false;
};

} // namespace medvale::accounts
