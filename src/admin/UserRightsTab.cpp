/*
 * Shows one user's rights as check boxes, one page per section, and writes them back through
 * RightsEditor. Each box is found in boxes_ by its right's name, so shownRights and showRights
 * move a whole RightsMatrix between the boxes and the editor. Ticking a section's own box reveals
 * its detail frame and, outside showRights, rewrites that section through
 * RightsEditor::SetSection; the showing_ flag keeps the rewrite from running while boxes are being
 * filled. The user list is empty until fillUsers runs, and a stored See Patient value only matches
 * an entry after fillDoctors.
 */
#include "admin/UserRightsTab.h"

#include "admin/RightsLayout.h"
#include "ui/Fillers.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// The section whose page also carries the See Patient combo; seePatient_ stays null until that
// section is built.
constexpr int ConsultationSection = 4;

} // namespace

UserRightsTab::UserRightsTab(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , editor_(session) {
    auto* layout = new QVBoxLayout(this);
    auto* userRow = new QHBoxLayout();
    users_ = new QComboBox();
    users_->setObjectName("UserList");
    users_->setEditable(false);
    auto* userLabel = new QLabel("User Name:");
    userLabel->setBuddy(users_);
    userRow->addWidget(userLabel);
    userRow->addWidget(users_, 1);
    layout->addLayout(userRow);
    // The slot takes no argument; any change of the chosen user reloads the boxes.
    connect(users_, &QComboBox::currentIndexChanged, this, &UserRightsTab::loadUser);

    sections_ = new QTabWidget();
    sections_->setObjectName("SST2");
    // Sections are built in RightsTabs order, and buildSection looks each one up at section - 1,
    // so the list must hold section 1 first, then 2, and so on.
    for (const RightsTab& tab : RightsTabs())
        buildSection(tab.section);
    layout->addWidget(sections_, 1);

    auto* save = new QPushButton("Save");
    save->setObjectName("SaveRights");
    connect(save, &QPushButton::clicked, this, &UserRightsTab::save);
    layout->addWidget(save, 0, Qt::AlignLeft);
}

void UserRightsTab::buildSection(int section) {
    const RightsTab& tab = RightsTabs()[static_cast<size_t>(section - 1)];
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);
    const Right own = S(section, Flag::Rvw);
    auto* ownBox = new QCheckBox(tab.sectionLabel);
    ownBox->setObjectName(RightName(own));
    // Stored under its right's name, the same key shownRights and showRights build for each
    // section and flag.
    boxes_.insert(RightName(own), ownBox);
    layout->addWidget(ownBox);

    auto* frame = new QGroupBox("Detailed Rights");
    frame->setObjectName(QString("DetailedRights%1").arg(section));
    auto* frameLayout = new QVBoxLayout(frame);
    for (const auto& [flag, caption] : tab.details) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(RightName(S(section, flag)));
        boxes_.insert(box->objectName(), box);
        frameLayout->addWidget(box);
    }
    // Hidden until the own box is ticked; toggleSection keeps the two in step.
    frame->setVisible(false);
    details_.insert(section, frame);
    layout->addWidget(frame);
    connect(ownBox, &QCheckBox::toggled, this,
            [this, section](bool granted) { toggleSection(section, granted); });

    if (section == ConsultationSection) {
        auto* row = new QHBoxLayout();
        seePatient_ = new QComboBox();
        seePatient_->setObjectName("SeePatient");
        auto* label = new QLabel("See Patient of ");
        label->setBuddy(seePatient_);
        row->addWidget(label);
        row->addWidget(seePatient_, 1);
        layout->addLayout(row);
    }
    layout->addStretch();
    const int index = sections_->addTab(page, tab.caption);
    // A hidden tab's boxes still exist, so its rights are still read and saved.
    sections_->setTabVisible(index, tab.shown);
}

void UserRightsTab::fillUsers() {
    {
        // The first user's rights load once the list is whole, not while its rows are read.
        const QSignalBlocker quiet(users_);
        // The blocker lives only in the inner scope, so the list signals normally again for
        // loadUser and for later choices.
        ui::RunGuarded(session_, [this] {
            ui::FillList(session_, RightsEditor::ActiveUsersQuery, users_, true, false);
        });
    }
    // Called directly because the blocked fill raised no index change.
    loadUser();
}

void UserRightsTab::fillDoctors() {
    // The all-patients entry is always first, ahead of the doctors the query returns.
    seePatient_->clear();
    seePatient_->addItem(RightsEditor::AllPatients);
    ui::AppendList(session_, RightsEditor::DoctorsQuery, seePatient_, true, false);
}

void UserRightsTab::loadUser() {
    // An empty list has index -1; the boxes then keep what they showed.
    if (users_->currentIndex() < 0)
        return;
    // The chosen item's data is read as the user's number.
    const qint64 userId = users_->currentData().toLongLong();
    ui::RunGuarded(session_, [&] {
        const UserRightsForm form = editor_.load(userId);
        showRights(form.rights);
        showSeePatient(form.seePatient);
    });
}

void UserRightsTab::save() {
    if (users_->currentIndex() < 0)
        return;
    const qint64 userId = users_->currentData().toLongLong();
    // Taken from what is on screen, including the boxes on hidden tabs.
    const UserRightsForm form{shownRights(), seePatient()};
    bool saved = false;
    ui::RunGuarded(
        session_, [&] { saved = ui::widgets::ShowRefusal(editor_.save(userId, form)); },
        ui::AfterReconnect::ReportSave);
    // Confirmed only when the editor's outcome was shown as done, not after a refusal or a failure
    // caught by RunGuarded.
    if (saved)
        ui::CurrentMessages().inform("Rights", "User Right saved.");
}

void UserRightsTab::toggleSection(int section, bool granted) {
    // Runs even during showRights, so a loaded user's granted sections show their details.
    details_.value(section)->setVisible(granted);
    if (showing_)
        return;
    // Example: ticking section 2 reads every box, SetSection changes section 2's rights in the
    // matrix, and showRights writes all boxes back; the other sections keep what they showed.
    RightsMatrix rights = shownRights();
    RightsEditor::SetSection(rights, section, granted);
    showRights(rights);
}

RightsMatrix UserRightsTab::shownRights() const {
    RightsMatrix rights;
    // Rights that have no box keep the matrix's default.
    for (int section = 1; section <= SectionCount; ++section)
        for (int flag = 0; flag < FlagCount; ++flag) {
            const Right right = S(section, static_cast<Flag>(flag));
            if (const QCheckBox* box = boxes_.value(RightName(right)))
                rights.set(right, box->isChecked());
        }
    return rights;
}

void UserRightsTab::showRights(const RightsMatrix& rights) {
    // The rollback restores the previous value on return, so a nested call leaves the flag set.
    const QScopedValueRollback showing(showing_, true);
    for (int section = 1; section <= SectionCount; ++section)
        for (int flag = 0; flag < FlagCount; ++flag) {
            const Right right = S(section, static_cast<Flag>(flag));
            if (QCheckBox* box = boxes_.value(RightName(right)))
                box->setChecked(rights.has(right));
        }
}

void UserRightsTab::showSeePatient(const QString& stored) {
    storedSeePatient_ = stored;
    // A combo shows its placeholder only with no current item, which is exactly when findText
    // fails and gives -1.
    seePatient_->setPlaceholderText(stored);
    seePatient_->setCurrentIndex(seePatient_->findText(stored));
}

QString UserRightsTab::seePatient() const {
    // With no entry chosen the stored text comes back unchanged, so saving keeps a value the list
    // does not offer.
    return seePatient_->currentIndex() >= 0 ? seePatient_->currentText() : storedSeePatient_;
}

} // namespace medvale::admin
