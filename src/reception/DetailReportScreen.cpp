/*
 * Builds the Detail report window: a group of read-only labels for the visit and charge, a rich
 * text box with bold and italic toggles, and Save, Report and Close buttons. loadHandOff passes
 * the PRNo, RNDT and SPLD values to DetailReport::load, then fills the labels and the text box
 * from it. Save sends the box's plain text to DetailReport::save and shows the stored text and
 * date again. Report prints the slip with whatever the box holds at that moment, saved or not.
 * Bold and italic apply only while typing, since every read of the box uses its plain text.
 */
#include "reception/DetailReportScreen.h"

#include "reception/ReceptionReports.h"
#include "ui/FormWidgets.h"
#include "ui/ScreenRegistry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// The value labels can be selected and copied with the mouse but not edited.
QLabel* Value(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The text without any bold or italic, as it is stored.
void ShowPlain(QTextEdit* edit, const QString& text) {
    // The character format is reset after clearing so that bold or italic left from earlier typing
    // does not carry over into newly typed text.
    edit->clear();
    edit->setCurrentCharFormat(QTextCharFormat());
    edit->setPlainText(text);
}

// The same English dd-MMM-yyyy form that DetailReport::printout uses, so the screen and the slip
// show the same date.
QString DateText(const QDate& date) {
    return QLocale(QLocale::English).toString(date, "dd-MMM-yyyy");
}

} // namespace

DetailReportScreen::DetailReportScreen(const ui::ScreenContext& context)
    : ui::Screen("frmDetailRep", context)
    , report_(context.session) {
    setWindowTitle("Detail report");
    auto* frame = new QWidget;
    frame->setMinimumWidth(700);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(buildHeader());
    // The stretch factor of 1 gives the details box all the spare height.
    layout->addWidget(buildDetails(), 1);
    layout->addWidget(buildButtons());
    setMainFrame(frame);
}

QWidget* DetailReportScreen::buildHeader() {
    auto* frame = new QGroupBox("Patient Information");
    auto* form = new QFormLayout(frame);
    patientId_ = Value("lblPID");
    name_ = Value("lblName");
    mrNumber_ = Value("lblPRNo");
    contact_ = Value("lblContact");
    consultant_ = Value("lblConsultant");
    dated_ = Value("lblDated");
    processName_ = Value("lblSPLD");
    token_ = Value("lblRNDT");
    consultantId_ = Value("lblDID");
    // The consultant id label stays hidden, but showHeader still fills it, and it is added below
    // as a row with no caption.
    consultantId_->hide();
    // The order of this list sets the order of the rows in the form.
    for (const auto& [caption, value] :
         std::initializer_list<std::pair<const char*, QLabel*>>{{"PID:", patientId_},
                                                                {"Name:", name_},
                                                                {"PRNo:", mrNumber_},
                                                                {"Contact:", contact_},
                                                                {"Consultant", consultant_},
                                                                {"Dated:", dated_},
                                                                {"Process Name:", processName_},
                                                                {"RNDT:", token_}})
        form->addRow(ui::widgets::Caption(caption, value), value);
    form->addRow(consultantId_);
    return frame;
}

QWidget* DetailReportScreen::buildDetails() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    details_ = new QTextEdit;
    details_->setObjectName("txtDetails");
    // Rich text is accepted so that the toggles show while editing, although save and report read
    // only the plain text.
    details_->setAcceptRichText(true);
    auto* bold = ui::widgets::Button("B", "cmdBold");
    bold->setAccessibleName("Bold");
    auto* italic = ui::widgets::Button("I", "cmdItalic");
    italic->setAccessibleName("Italic");
    connect(bold, &QPushButton::clicked, this, [this] {
        // Any weight heavier than normal counts as bold and is set back to normal; otherwise the
        // weight becomes bold.
        details_->setFontWeight(details_->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    connect(italic, &QPushButton::clicked, this,
            [this] { details_->setFontItalic(!details_->fontItalic()); });
    auto* row = new QHBoxLayout;
    row->addWidget(ui::widgets::Caption("Details:", details_));
    row->addStretch();
    row->addWidget(bold);
    row->addWidget(italic);
    layout->addLayout(row);
    layout->addWidget(details_, 1);
    return frame;
}

QWidget* DetailReportScreen::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    auto* save = ui::widgets::Button("Save", "cmdSave");
    auto* report = ui::widgets::Button("Report", "cmdReport");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    connect(save, &QPushButton::clicked, this, &DetailReportScreen::save);
    connect(report, &QPushButton::clicked, this, &DetailReportScreen::report);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row->addStretch();
    for (QPushButton* button : {save, report, close})
        row->addWidget(button);
    return buttons;
}

void DetailReportScreen::loadHandOff(const ui::HandOff& values) {
    // A missing key gives an empty string; a blank SPLD makes load take the charge name from the
    // account row.
    report_.load(values.value("PRNo").toString(), values.value("RNDT").toString(),
                 values.value("SPLD").toString());
    showHeader();
    // The stored text is shown without formatting, and the focus goes to the box so the user can
    // type at once.
    ShowPlain(details_, report_.text());
    details_->setFocus();
}

void DetailReportScreen::showHeader() {
    const DetailHeader& header = report_.header();
    patientId_->setText(header.patientId);
    name_->setText(header.name);
    mrNumber_->setText(header.mrNumber);
    contact_->setText(header.contact);
    consultant_->setText(header.consultant);
    dated_->setText(DateText(report_.dated()));
    processName_->setText(header.processName);
    token_->setText(header.token);
    consultantId_->setText(header.consultantId.toString());
}

void DetailReportScreen::save() {
    runGuarded(
        [this] {
            const auto outcome = report_.save(details_->toPlainText());
            // The true branch shows again what report_ holds after the save, so that the box and
            // the date match the stored row.
            if (ui::widgets::ShowRefusal(outcome)) {
                // Saved as plain text: bold and italic do not stay.
                ShowPlain(details_, report_.text());
                dated_->setText(DateText(report_.dated()));
            } else if (outcome.focus) {
                details_->setFocus();
            }
        },
        ui::AfterReconnect::ReportSave);
}

void DetailReportScreen::report() {
    runGuarded([this] {
        // No slip comes back when the visit is not on record, and then nothing is shown.
        if (const auto slip = report_.printout(details_->toPlainText()))
            ShowReceipt(session(), screens().workArea(), *slip);
    });
}

} // namespace medvale::reception
