/*
 * Runs the "Laboratory Extra" window: an MR number row with a search button and header, five
 * write-up tabs, a pictures tab, and Save, Clear and Close buttons. All rules and database work go
 * through the LabExtra member. The MR field is read-only and is filled by the search panel or a
 * hand-off. Each change of its text reloads the visit through loadVisit, which sets pid_ and
 * mrNumber_, fills the boxes, refreshes the pictures list and reapplies the enabled states. Later
 * actions use pid_ and mrNumber_, most inside runGuarded. The window can also live in a
 * self-deleting modal dialog that it closes along with itself.
 */
#include "laboratory/LabExtraScreen.h"

#include "laboratory/LaboratoryReports.h"
#include "laboratory/PatientSearchPanel.h"
#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// The dialog's fixed size, 10320 by 8925 twips.
constexpr QSize DialogSize{10320 / ui::FlexGrid::TwipsPerPixel, 8925 / ui::FlexGrid::TwipsPerPixel};
// A picture taller than wide is shown 4300 twips wide, one wider than tall 5700 twips high.
constexpr int PortraitWidth = 4300 / ui::FlexGrid::TwipsPerPixel;
constexpr int LandscapeHeight = 5700 / ui::FlexGrid::TwipsPerPixel;
// The room the tab leaves the frame beside the pictures list.
constexpr QSize FrameRoom{400, LandscapeHeight};

// One write-up tab: its tab title, the caption above its box and the box's object name. ReportTabs
// lists them in DiagnosticReport order, so index n of the tab widget, of reports_ and of
// DiagnosticTexts all name the same report.
struct ReportTab {
    const char* tab;
    const char* box;
    const char* objectName;
};
constexpr std::array<ReportTab, DiagnosticReportCount> ReportTabs{{
    {"Ultrasound Report", "Ultrasound Report", "txtUltrasound"},
    {"X-Ray Report", "X-Ray Report", "txtXray"},
    {"ECG Details", "ECG Details", "txtECG"},
    {"CT Scan Impression", "CT Scan Impression", "txtCTScan"},
    {"MRI Impression", "UltrMRI Impression", "txtMRI"},
}};

// The default chooser, offering only .jpg files. setPictureChooser can replace it, and addPicture
// treats the empty path it returns on cancel as nothing to do.
QString ChoosePictureFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Add Test Image", {}, "Graphics Files (*.jpg)");
}

// The frame's size for a picture: its proportions kept, portrait ones 4300 twips wide, landscape ones
// 5700 twips high, square ones 4300 by 4300; made smaller where that would not fit the tab.
QSize FrameSize(const QSize& picture) {
    // A square picture keeps this PortraitWidth by PortraitWidth frame.
    QSize size{PortraitWidth, PortraitWidth};
    // Example: a 600 by 800 picture is taller than wide, so its frame is PortraitWidth wide and
    // PortraitWidth * 800 / 600 high, truncated. An 800 by 600 one is LandscapeHeight high and
    // about 4/3 of that wide. showPicture returns on a null image first, so neither side is ever
    // zero here.
    if (picture.height() > picture.width())
        size = {PortraitWidth, PortraitWidth * picture.height() / picture.width()};
    else if (picture.width() > picture.height())
        size = {LandscapeHeight * picture.width() / picture.height(), LandscapeHeight};
    // Only a frame beyond FrameRoom in either direction is shrunk, to the largest size inside
    // FrameRoom with the same proportions. A landscape frame is already LandscapeHeight high, so
    // for it only the 400 width can trigger this.
    if (size.width() > FrameRoom.width() || size.height() > FrameRoom.height())
        size.scale(FrameRoom, Qt::KeepAspectRatio);
    return size;
}

} // namespace

LabExtraScreen::LabExtraScreen(const ui::ScreenContext& context)
    : ui::Screen("frmLabExtra", context)
    , extra_(context.session)
    , choosePicture_(ChoosePictureFile) {
    setWindowTitle("Laboratory Extra");
    setOpensMaximized(false);
    setFixedSize(DialogSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    tabs_ = new QTabWidget;
    tabs_->setObjectName("Tabs");
    // Report tabs are added in ReportTabs order and the pictures tab last, so the hand-off tab
    // index TestImagesTab opens the pictures.
    for (int report = 0; report < DiagnosticReportCount; ++report)
        tabs_->addTab(buildReportTab(report, ReportTabs[report].box), ReportTabs[report].tab);
    tabs_->addTab(buildPicturesTab(), "Test Images");
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildButtons());
    // buildTop's Search handler already reads searchPanel_, which is only set here. This holds
    // because no click can reach it before the constructor returns.
    searchPanel_ = new PatientSearchPanel(session(), LabExtra::PatientSearch, "MRNO", this);
    searchPanel_->resize(DialogSize.width() - 20, 320);
    // The panel only signals that its text changed; running the query here puts it inside
    // runGuarded.
    connect(searchPanel_, &PatientSearchPanel::searchRequested, this,
            [this] { runGuarded([this] { searchPanel_->search(); }); });
    // The panel hands over the MRNO column of the chosen row, which goes into the MR field.
    connect(searchPanel_, &PatientSearchPanel::chosen, this, &LabExtraScreen::chooseVisit);
    connect(searchPanel_, &PatientSearchPanel::closed, this, [this] { search_->setFocus(); });
}

QWidget* LabExtraScreen::buildTop() {
    auto* top = new QWidget;
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    mrField_ = ui::widgets::Field("txtMRNo");
    // The MR number is never typed: it comes from the search panel or a hand-off. LabExtra::load
    // accepts only 12-character numbers, matching the maximum length.
    mrField_->setReadOnly(true);
    mrField_->setMaxLength(12);
    mrField_->setFixedWidth(140);
    search_ = ui::widgets::Button("Search", "cmdSearch");
    search_->setAccessibleName("Search patient");
    row->addWidget(ui::widgets::Caption("MR No:", mrField_));
    row->addWidget(mrField_);
    row->addWidget(search_);
    row->addStretch();
    layout->addLayout(row);
    header_ = new QLabel;
    header_->setObjectName("lblHeader");
    header_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(header_);
    connect(mrField_, &QLineEdit::textChanged, this, [this] { runGuarded([this] { loadVisit(); }); });
    connect(search_, &QPushButton::clicked, this, [this] { runGuarded([this] { searchPanel_->open(); }); });
    return top;
}

QWidget* LabExtraScreen::buildReportTab(int report, const QString& caption) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    QPlainTextEdit* box = new QPlainTextEdit;
    box->setObjectName(ReportTabs[report].objectName);
    // The Tab key then moves focus to the next widget instead of inserting a tab character.
    box->setTabChangesFocus(true);
    reports_[report] = box;
    layout->addWidget(ui::widgets::Caption(caption, box));
    layout->addWidget(box, 1);
    return tab;
}

QWidget* LabExtraScreen::buildPicturesTab() {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    auto* fields = new QHBoxLayout;
    sno_ = ui::widgets::Field("txtSNO");
    sno_->setReadOnly(true);
    sno_->setFixedWidth(50);
    details_ = ui::widgets::Field("txtDetails");
    fields->addWidget(ui::widgets::Caption("SNO:", sno_));
    fields->addWidget(sno_);
    fields->addWidget(ui::widgets::Caption("Details:", details_));
    fields->addWidget(details_, 1);
    left->addLayout(fields);
    showAll_ = new QCheckBox("Show all");
    showAll_->setObjectName("chkShowAll");
    // Ticked at start, so the list shows the visit's own pictures; unticking lists every picture
    // of the patient.
    showAll_->setChecked(true);
    left->addWidget(showAll_);
    pictures_ = ListGrid("PictureList", "Test images");
    left->addWidget(pictures_, 1);
    auto* buttons = new QHBoxLayout;
    add_ = ui::widgets::Button("Add", "cmdAddImage");
    add_->setToolTip("Add Test Image");
    add_->setAccessibleName("Add Test Image");
    delete_ = ui::widgets::Button("Delete", "cmdDeleteImage");
    delete_->setToolTip("Delete selected Test Image");
    delete_->setAccessibleName("Delete selected Test Image");
    print_ = ui::widgets::Button("Print", "cmdPrintImage");
    print_->setToolTip("Print Test Image");
    print_->setAccessibleName("Print Test Image");
    for (QPushButton* button : {add_, delete_, print_})
        buttons->addWidget(button);
    buttons->addStretch();
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    frame_ = new QLabel;
    frame_->setObjectName("PictureFrame");
    frame_->setAccessibleName("Test image");
    // The pixmap is stretched to the frame, whose size FrameSize gives in the picture's own
    // proportions.
    frame_->setScaledContents(true);
    frame_->hide();
    auto* right = new QVBoxLayout;
    right->addWidget(frame_);
    right->addStretch();
    layout->addLayout(right);

    connect(showAll_, &QCheckBox::toggled, this, [this] { runGuarded([this] { refreshPictures(); }); });
    connect(pictures_, &QTableWidget::cellClicked, this,
            [this](int row, int) { runGuarded([this, row] { showPicture(row); }); });
    connect(add_, &QPushButton::clicked, this, [this] { runGuarded([this] { addPicture(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { runGuarded([this] { deletePicture(); }); });
    connect(print_, &QPushButton::clicked, this, [this] { runGuarded([this] { printPicture(); }); });
    return tab;
}

QWidget* LabExtraScreen::buildButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    save_ = ui::widgets::Button("Save", "cmdSave");
    clear_ = ui::widgets::Button("Clear", "cmdClear");
    auto* close = ui::widgets::Button("Close", "Close");
    layout->addWidget(save_);
    layout->addWidget(clear_);
    layout->addStretch();
    layout->addWidget(close);
    connect(save_, &QPushButton::clicked, this, [this] { runGuarded([this] { save(); }); });
    // Clear does no saving and is not guarded: it empties the boxes and picture fields, and
    // nothing reaches the database until Save.
    connect(clear_, &QPushButton::clicked, this, [this] { clearBoxes(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

QDialog* LabExtraScreen::OpenModal(const ui::ScreenContext& context, int tab, const QString& mrNumber,
                                   bool readOnly, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    // The dialog deletes itself when closed, and the screen with it as its child.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle("Laboratory Extra");
    auto* screen = new LabExtraScreen(context);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    dialog->setFixedSize(DialogSize);
    screen->openScreen();
    // The hand-off follows openScreen, so its tab, read-only flag and MR number are applied last.
    screen->acceptHandOff({{"Tab", tab}, {"PRNo", mrNumber}, {"ReadOnly", readOnly}});
    dialog->open();
    return dialog;
}

void LabExtraScreen::load() {
    ui::widgets::CentreInWorkArea(this);
    // Read-only is cleared before loadVisit so that applyControls sees it.
    extra_.setReadOnly(false);
    searchPanel_->hide();
    mrField_->clear();
    // clear() emits no textChanged when the field is already empty, so the blank visit is loaded
    // directly.
    loadVisit();
}

void LabExtraScreen::loadHandOff(const ui::HandOff& values) {
    const int tab = values.value("Tab", 0).toInt();
    // Tab defaults to 0, and an index outside the tab widget's range keeps the current tab. With
    // six tabs, 5 opens the pictures and 6 is ignored.
    if (tab >= 0 && tab < tabs_->count())
        tabs_->setCurrentIndex(tab);
    // The flag is set before any visit loads, so the controls that chooseVisit or applyControls
    // apply already reflect it. A missing ReadOnly reads as false.
    extra_.setReadOnly(values.value("ReadOnly").toBool());
    if (values.contains("PRNo"))
        chooseVisit(values.value("PRNo").toString());
    else
        applyControls();
}

void LabExtraScreen::closeEvent(QCloseEvent* event) {
    ui::Screen::closeEvent(event);
    // In OpenModal's dialog, closing the screen (the Close button included) also closes the
    // dialog, which then deletes both.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        dialog->close();
}

void LabExtraScreen::applyControls() {
    // The enabled states follow the loaded visit's mrNumber_, not the field's text.
    const LabExtraControls controls = extra_.controls(mrNumber_);
    search_->setEnabled(controls.search);
    save_->setEnabled(controls.save);
    clear_->setEnabled(controls.clear);
    add_->setEnabled(controls.addPicture);
    delete_->setEnabled(controls.deletePicture);
    print_->setEnabled(controls.printPicture);
    showAll_->setEnabled(controls.showAll);
    for (int report = 0; report < DiagnosticReportCount; ++report)
        reports_[report]->setReadOnly(!controls.reports[report]);
}

// Whenever the MR number changes: its visit, or a blank header when it names none.
void LabExtraScreen::loadVisit() {
    // For any text other than a 12-character number of a known visit, load gives nothing. pid_
    // then becomes 0 and mrNumber_ empty, which LabExtra treats as no visit.
    const std::optional<LabExtraVisit> visit = extra_.load(mrField_->text());
    pid_ = visit ? visit->pid : 0;
    mrNumber_ = visit ? visit->mrNumber : QString();
    header_->setText(visit ? visit->header : QString(" "));
    for (int report = 0; report < DiagnosticReportCount; ++report)
        reports_[report]->setPlainText(visit ? visit->reports[report] : QString());
    // The last visit's picture is taken down before the list is refreshed.
    frame_->clear();
    frame_->hide();
    refreshPictures();
    applyControls();
}

void LabExtraScreen::chooseVisit(const QString& mrNumber) {
    runGuarded([this, mrNumber] {
        // Setting the text already in the field emits no textChanged, so choosing the same visit
        // again reloads it directly. Otherwise the change of text does the loading.
        if (mrField_->text() == mrNumber)
            loadVisit();
        else
            mrField_->setText(mrNumber);
    });
}

void LabExtraScreen::save() {
    DiagnosticTexts texts;
    for (int report = 0; report < DiagnosticReportCount; ++report)
        texts[report] = reports_[report]->toPlainText();
    // The field's text goes to saveReports, which refuses when no visit has that number.
    const Outcome<LabExtraField> saved = extra_.saveReports(mrField_->text(), texts);
    // ShowRefusal shows a refusal and returns false. A refusal aimed at the MR number puts focus
    // back on that field.
    if (!ui::widgets::ShowRefusal(saved)) {
        if (saved.focus == LabExtraField::MrNumber)
            mrField_->setFocus();
        return;
    }
    // After a save, each editable box that was blank or only whitespace shows ".", the value
    // saveReports stored for it. Read-only boxes were not saved and are left alone.
    for (int report = 0; report < DiagnosticReportCount; ++report)
        if (!reports_[report]->isReadOnly() && texts[report].trimmed().isEmpty())
            reports_[report]->setPlainText(".");
    ui::CurrentMessages().inform("Save", "Record Saved.");
}

void LabExtraScreen::clearBoxes() {
    for (QPlainTextEdit* box : reports_)
        box->clear();
    sno_->clear();
    details_->clear();
    applyControls();
}

void LabExtraScreen::refreshPictures() {
    // With no visit, 0 and an empty MR number go to the query. The widths are one per column: SNO,
    // PID, PRNo, Description.
    FillListGrid(session(), pictures_, LabExtra::Pictures(pid_, mrNumber_, showAll_->isChecked()),
                 {500, 700, 1500, 2000});
    // The SNO field previews the number the next picture will get, and is blank when no visit is
    // loaded.
    sno_->setText(mrNumber_.isEmpty() ? QString()
                                      : QString::number(extra_.nextPictureNumber(pid_, mrNumber_)));
}

PictureKey LabExtraScreen::selectedPicture() const {
    const int row = pictures_->Row();
    return {GridText(pictures_, row, "PID").toLongLong(), GridText(pictures_, row, "PRNo"),
            GridText(pictures_, row, "SNO").toLongLong()};
}

void LabExtraScreen::showPicture(int row) {
    frame_->hide();
    // The frame is emptied first, so a picture that fails to load leaves nothing of the last one.
    frame_->clear();
    const PictureKey key{GridText(pictures_, row, "PID").toLongLong(), GridText(pictures_, row, "PRNo"),
                         GridText(pictures_, row, "SNO").toLongLong()};
    // LabExtra::picture returns empty bytes for a picture of any visit other than mrNumber_. So
    // with Show all unticked, clicking another visit's row shows nothing. Empty or undecodable
    // bytes give a null image.
    const QImage picture = QImage::fromData(extra_.picture(mrNumber_, key));
    if (picture.isNull())
        return;
    frame_->setFixedSize(FrameSize(picture.size()));
    frame_->setPixmap(QPixmap::fromImage(picture));
    frame_->show();
}

void LabExtraScreen::addPicture() {
    const QString path = choosePicture_(this);
    // An empty path means the user cancelled the chooser.
    if (path.isEmpty())
        return;
    const Outcome<LabExtraField, qint64> added = extra_.addPicture(pid_, mrNumber_, details_->text(), path);
    // Stops on a refusal, and also on 0, the number returned for an empty file from which nothing
    // was added.
    if (!ui::widgets::ShowRefusal(added) || added.value == 0)
        return;
    refreshPictures();
    // Finds the new picture by both MR number and number, since with Show all unticked other
    // visits' pictures in the list may share its number. It then selects and shows it.
    for (int row = pictures_->FixedRows(); row < pictures_->Rows(); ++row)
        if (GridText(pictures_, row, "PRNo") == mrNumber_ &&
            GridText(pictures_, row, "SNO").toLongLong() == added.value) {
            pictures_->setRow(row);
            showPicture(row);
        }
}

void LabExtraScreen::deletePicture() {
    const PictureKey key = selectedPicture();
    // An empty selection or an unreadable SNO reads as 0, and the user is not asked.
    if (key.sno == 0)
        return;
    // The user is asked first. Only after a deletion is the frame cleared and the list and next
    // number refreshed.
    if (ui::widgets::ShowRefusal(extra_.deletePicture(key, ui::widgets::AskNoFirst))) {
        frame_->clear();
        frame_->hide();
        refreshPictures();
    }
}

void LabExtraScreen::printPicture() {
    const PictureKey key = selectedPicture();
    // The picture is fetched for mrNumber_, so one of another visit comes back empty and nothing
    // is printed.
    const Outcome<NoField, QByteArray> picture = extra_.printPicture(mrNumber_, key);
    if (!ui::widgets::ShowRefusal(picture) || picture.value.isEmpty())
        return;
    const QImage image = QImage::fromData(picture.value);
    // A modal dialog would keep the preview out of reach: it closes first.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        dialog->close();
    // The preview opens in the work area, labelled with the loaded visit's MR number.
    ShowTestImage(session(), screens().workArea(), mrNumber_, image);
}

} // namespace medvale::laboratory
