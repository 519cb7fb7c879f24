#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// A caption to set, or a control to hide, on a report layout.
struct SlipControl {
    QString section;
    QString name;
    QString text;
};

// The patient slip rptParchi1 of a visit: the captions its screen sets, the controls it hides, and
// the query of its detail (History, Medicine, Tests, Advice), with the heading flag of prescriptions.
struct PatientSlip {
    std::vector<SlipControl> labels;
    std::vector<SlipControl> hidden;
    QString sql;
    QVariantList values;
    bool heading = false;
};

// The slip of the visit with the date text shown, its doctor block from the consultant when the
// clinic prints the doctor in the heading, else without that block; nothing for a visit that is not
// on record.
std::optional<PatientSlip> PatientSlipOf(Session& session, const QString& mrNumber,
                                         const QVariant& consultantId, const QString& dateText);
// "BP (group)", or the blood pressure alone when the blood group is blank.
QString BloodText(const QString& bp, const QString& bloodGroup);

} // namespace medvale::reception
