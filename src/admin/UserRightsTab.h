#pragma once

#include "admin/RightsEditor.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QTabWidget;

namespace medvale::admin {

// The "User Rights" tab of the management section: one user's rights, section by section on the
// section tabs SST2, and the doctor whose patients the user sees.
class UserRightsTab : public QWidget {
    Q_OBJECT
public:
    UserRightsTab(Session& session, QWidget* parent = nullptr);

    // Refills "User Name:" with the active users; the first one's rights are loaded.
    void fillUsers();
    // Refills "See Patient of " with "0      All" and the active doctors.
    void fillDoctors();
    QTabWidget* sections() const { return sections_; }

private:
    void buildSection(int section);
    void loadUser();
    void save();
    void toggleSection(int section, bool granted);
    RightsMatrix shownRights() const;
    void showRights(const RightsMatrix& rights);
    void showSeePatient(const QString& stored);
    QString seePatient() const;

    Session& session_;
    RightsEditor editor_;
    QComboBox* users_;
    QTabWidget* sections_;
    QComboBox* seePatient_ = nullptr;
    // "See Patient of " as stored, kept when the stored text is none of the list's entries.
    QString storedSeePatient_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<int, QGroupBox*> details_;
    // Set while boxes are being set from a matrix: a section's box then leaves its details alone.
    bool showing_ = false;
};

} // namespace medvale::admin
