#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

namespace medvale::admin {

// What "CLINIC Information" shows and saves.
struct ClinicDetails {
    QString name;
    QString address;
    QString contact;
    bool printPrescriptionHeading = false;
    bool printReportHeading = false;
    bool printDoctorInHeading = false;
    // "Main Report Top Margins:"; blank is saved as the default.
    QString topMargin;
};

// The rules of "CLINIC Information": the clinic's name, address and contact number, the heading
// switches and the main reports' top margin, with the session values that mirror them. Every change
// needs S12.rA.
class ClinicInformation {
public:
    // The field that gets the focus after a refusal.
    enum class Field { Name, Address, Contact };
    enum class Heading { Prescription, OtherReports, DoctorInPrescription };

    static constexpr const char* DefaultTopMargin = "600";

    explicit ClinicInformation(Session& session)
        : session_(session) {}

    // Whether the user may change the clinic information (S12.rA).
    bool mayChange() const;
    ClinicDetails load() const;
    // A heading check box is written as soon as it changes; the prescription and other-reports
    // switches also update the session values the printouts read.
    Outcome<> setHeading(Heading heading, bool on);
    // Saves the clinic's details, writes the workstation's clinic header file and refreshes the
    // session values. Refused (title "Information") for a blank name, address or contact number,
    // checked in that order; nothing is written then.
    Outcome<Field> save(const ClinicDetails& details);

private:
    Session& session_;
};

} // namespace medvale::admin
