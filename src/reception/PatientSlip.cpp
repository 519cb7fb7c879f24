/*
 * Gathers the prescription slip of the visit with an MR number: the patient's labels and bar code
 * in Section2, then the heading in Section4, which either names the consultant or hides three
 * controls, as a setting decides. The report's own rows come from the slip's statement over
 * PHistory. No visit row gives no slip.
 */
#include "reception/PatientSlip.h"

#include "core/Session.h"
#include "core/Settings.h"

namespace medvale::reception {

// For example, " 120/80 " and "B+" give "120/80 (B+)"; a blank group leaves only the trimmed
// pressure.
QString BloodText(const QString& bp, const QString& bloodGroup) {
    const QString group = bloodGroup.trimmed();
    return group.isEmpty() ? bp.trimmed() : bp.trimmed() + " (" + group + ")";
}

std::optional<Receipt> PatientSlipOf(Session& session, const QString& mrNumber, const QVariant& consultantId,
                                     const QString& dateText) {
    Rows visit = session.Run("SELECT PName, Age, Refby, Address, Gender, DName, PRNo, PWeight, DepName, BP,"
                             " BloodGroup FROM QPatientRecord WHERE PRNo = ?",
                             {mrNumber});
    // Only the first row with the MR number is used.
    if (!visit.next())
        return std::nullopt;
    const auto text = [&](const char* column) {
        return visit.value(column).toString();
    };
    Receipt slip;
    slip.layout = "rptParchi1";
    const QString page = "Section2";
    slip.labels = {{page, "LbName", text("PName")},
                   {page, "LbAge", text("Age")},
                   {page, "LbRef", text("Refby")},
                   {page, "LbAddress", text("Address")},
                   {page, "LbDate", dateText},
                   {page, "LbGender", text("Gender")},
                   {page, "LbConsult", text("DName")},
                   {page, "LbPhNo", text("PRNo")},
                   {page, "LbWt", text("PWeight")},
                   {page, "LbDep", text("DepName")},
                   {page, "LbBlood", BloodText(text("BP"), text("BloodGroup"))}};
    slip.barCode = {page, "Label12", text("PRNo")};
    // The visit's query is finished before the settings and consultant queries run.
    visit.finish();

    const QString header = "Section4";
    if (Settings(session).number(cells::PrintDoctorInHeading) == 1) {
        Rows doctor =
            session.Run("SELECT DName, profTag, Degree, PMDC FROM Consultants WHERE DID = ?", {consultantId});
        // The four labels take DName, profTag, Degree and PMDC in that order; without a consultant
        // row each is left blank and column stays 0.
        const bool found = doctor.next();
        int column = 0;
        for (const char* label : {"Label4", "Label2", "Label3", "Label10"})
            slip.labels.push_back({header, label, found ? doctor.value(column++).toString() : QString()});
    } else {
        for (const char* control : {"Shape2", "line32", "Shape7"})
            slip.hidden.push_back({header, control, {}});
    }
    // The slip holds only the statement and its value; the report reads those rows itself.
    slip.sql = "SELECT History, Medicine, Tests, Advice FROM PHistory WHERE PRNo = ?";
    slip.values = {mrNumber};
    slip.heading = Settings(session).flag(cells::PrintPrescriptionHeading);
    return slip;
}

} // namespace medvale::reception
