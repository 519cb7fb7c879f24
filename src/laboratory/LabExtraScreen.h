#pragma once

#include "laboratory/LabExtra.h"
#include "ui/Screen.h"

#include <array>
#include <functional>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

class PatientSearchPanel;

// frmLabExtra, "Laboratory Extra": the special diagnostics write-ups of a visit on five tabs and the
// pictures of its test sheets on the sixth. The menus open it on their tab ({"Tab": n}); the doctor's
// page opens it on one tab for one visit, read-only ({"Tab": n, "PRNo": mr, "ReadOnly": true}), or
// modal through OpenModal.
class LabExtraScreen : public ui::Screen {
    Q_OBJECT
public:
    // Asks for the picture file to add; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit LabExtraScreen(const ui::ScreenContext& context);

    // The screen in a modal dialog over `parent`, on `tab` with the visit of `mrNumber`; with
    // `readOnly` nothing can be changed or searched. The dialog is open (not waited for) and deletes
    // itself when it closes.
    static QDialog* OpenModal(const ui::ScreenContext& context, int tab, const QString& mrNumber,
                              bool readOnly, QWidget* parent);

    void setPictureChooser(FileChooser chooser) { choosePicture_ = std::move(chooser); }

protected:
    void load() override;
    void loadHandOff(const ui::HandOff& values) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildTop();
    QWidget* buildReportTab(int report, const QString& caption);
    QWidget* buildPicturesTab();
    QWidget* buildButtons();
    void applyControls();
    void loadVisit();
    void chooseVisit(const QString& mrNumber);
    void save();
    void clearBoxes();
    void refreshPictures();
    void showPicture(int row);
    void addPicture();
    void deletePicture();
    void printPicture();
    PictureKey selectedPicture() const;

    LabExtra extra_;
    FileChooser choosePicture_;
    // The visit loaded: its patient and MR number (empty when none is).
    qint64 pid_ = 0;
    QString mrNumber_;
    QLineEdit* mrField_ = nullptr;
    QPushButton* search_ = nullptr;
    QLabel* header_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QPlainTextEdit*, DiagnosticReportCount> reports_{};
    QLineEdit* sno_ = nullptr;
    QLineEdit* details_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    ui::FlexGrid* pictures_ = nullptr;
    QLabel* frame_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
    PatientSearchPanel* searchPanel_ = nullptr;
};

} // namespace medvale::laboratory
