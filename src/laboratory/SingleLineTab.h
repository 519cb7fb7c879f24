#pragma once

#include "laboratory/TestCatalogue.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// The "Snigle Line Test" tab of frmTestEntry: a C or D test, whose one heading and one line carry
// its name, unit, initial result and normal range; beside it the list of all C/D tests.
class SingleLineTab : public QWidget {
    Q_OBJECT
public:
    SingleLineTab(TestCatalogue& catalogue, Session& session, QWidget* parent = nullptr);

    void clear();
    void show(const CatalogueTest& test);
    void focusName();
    void fillHeadingBox();
    void refreshList();
    void applyControls(const CatalogueControls& controls);

signals:
    // Enter in "Code:" with a code, or a double click in the list.
    void codeEntered(const QString& code);
    // "Clear": the whole screen is cleared.
    void clearRequested();
    void saved();

private:
    void build();
    void save();

    TestCatalogue& catalogue_;
    Session& session_;
    QLabel* serial_ = nullptr;
    QLineEdit* codeField_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* unit_ = nullptr;
    QLineEdit* initialResult_ = nullptr;
    QLineEdit* price_ = nullptr;
    QComboBox* headingBox_ = nullptr;
    QPlainTextEdit* range_ = nullptr;
    QComboBox* type_ = nullptr;
    QPushButton* save_ = nullptr;
    QLineEdit* search_ = nullptr;
    ui::FlexGrid* list_ = nullptr;
    QLabel* records_ = nullptr;
};

} // namespace medvale::laboratory
