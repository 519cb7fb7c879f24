#pragma once

#include "laboratory/TestCatalogue.h"
#include "laboratory/TestStructure.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace medvale::laboratory {

// The "Single Page Test" tab of frmTestEntry: an A or B test with its report heading and price, the
// grid of its headings (DGH) and the grid of the lines of the chosen heading (DGD). A grid row is
// written as soon as one of its cells is changed; the last row of each grid takes a new row. A
// double click in the lines grid opens the range box for the line's normal range, written when the
// box loses the focus.
class SinglePageTab : public QWidget {
    Q_OBJECT
public:
    SinglePageTab(TestCatalogue& catalogue, TestStructure& structure, Session& session,
                  QWidget* parent = nullptr);

    // "Clear": a new test with the next number, type A and the first heading.
    void clear();
    void show(const CatalogueTest& test);
    void focusName();
    void fillHeadingBox();
    void applyControls(const CatalogueControls& controls);

signals:
    // Enter in "Code:" with a code.
    void codeEntered(const QString& code);
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void save();
    void loadHeadings(qint64 current);
    void loadLines(qint64 current);
    void headingRowChosen(int row);
    void headingChanged(QTableWidgetItem* item);
    void lineChanged(QTableWidgetItem* item);
    void moveHeading(int step);
    void moveLine(int step);
    void openRangeBox(int row);
    void closeRangeBox();

    TestCatalogue& catalogue_;
    TestStructure& structure_;
    Session& session_;
    CatalogueControls controls_;
    // The saved test whose headings the grids show, and the heading whose lines they show.
    QString code_;
    qint64 heading_ = 0;
    int rangeRow_ = -1;
    bool filling_ = false;

    QLabel* serial_ = nullptr;
    QLineEdit* codeField_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* headingBox_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* price_ = nullptr;
    QTableWidget* headings_ = nullptr;
    QTableWidget* lines_ = nullptr;
    QPlainTextEdit* rangeBox_ = nullptr;
    QPushButton* save_ = nullptr;
    QList<QPushButton*> moves_;
};

} // namespace medvale::laboratory
