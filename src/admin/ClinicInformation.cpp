/*
 * Reads and writes the clinic's details through Settings cells and mirrors the saved values into
 * the session values. setHeading and save refuse with NotPermitted unless mayChange holds. save
 * checks the trimmed name, address and contact, then writes the cells inside RunSave. Only after
 * that does it write the workstation's clinic header file and update the session values.
 */
#include "admin/ClinicInformation.h"

#include "core/Commands.h"
#include "core/LocalFiles.h"
#include "core/Settings.h"
#include "core/Transaction.h"

namespace medvale::admin {

namespace {

// DoctorInPrescription, and any value outside the enum, falls through to the last return.
const SettingCell& HeadingCell(ClinicInformation::Heading heading) {
    switch (heading) {
    case ClinicInformation::Heading::Prescription:
        return cells::PrintPrescriptionHeading;
    case ClinicInformation::Heading::OtherReports:
        return cells::PrintReportHeading;
    case ClinicInformation::Heading::DoctorInPrescription:
        break;
    }
    return cells::PrintDoctorInHeading;
}

} // namespace

bool ClinicInformation::mayChange() const {
    // Reads the current rights on every call, so a change of rights in the session takes effect
    // without reloading the screen.
    return session_.values().currentRights.has(S(12, Flag::rA));
}

ClinicDetails ClinicInformation::load() const {
    const Settings settings(session_);
    ClinicDetails details;
    details.name = settings.text(cells::ClinicName);
    details.address = settings.text(cells::ClinicAddress);
    details.contact = settings.text(cells::ClinicPhone);
    details.printPrescriptionHeading = settings.flag(cells::PrintPrescriptionHeading);
    details.printReportHeading = settings.flag(cells::PrintReportHeading);
    details.printDoctorInHeading = settings.flag(cells::PrintDoctorInHeading);
    // A blank or whitespace-only margin is shown as DefaultTopMargin, "600".
    details.topMargin = settings.text(cells::ReportTopMargin).trimmed();
    if (details.topMargin.isEmpty())
        details.topMargin = DefaultTopMargin;
    return details;
}

Outcome<> ClinicInformation::setHeading(Heading heading, bool on) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    Settings(session_).writeFlag(HeadingCell(heading), on);
    // DoctorInPrescription is only written to its cell; no session value mirrors it here.
    if (heading == Heading::Prescription)
        session_.values().printPrescriptionHeading = on;
    else if (heading == Heading::OtherReports)
        session_.values().printReportHeading = on;
    return Outcome<>::Done();
}

Outcome<ClinicInformation::Field> ClinicInformation::save(const ClinicDetails& details) {
    using Result = Outcome<Field>;
    if (!mayChange())
        return Result::NotPermitted();
    // The trimmed values are both the ones checked and the ones saved, e.g. "  Main St " is saved
    // as "Main St".
    const QString name = details.name.trimmed();
    const QString address = details.address.trimmed();
    const QString contact = details.contact.trimmed();
    if (name.isEmpty())
        return Result::Stop("Information", "Enter Clinic Name Please", Field::Name);
    if (address.isEmpty())
        return Result::Stop("Information", "Enter Clinic Address Please", Field::Address);
    if (contact.isEmpty())
        return Result::Stop("Information", "Enter Clinic Contacts Please", Field::Contact);
    const QString margin =
        details.topMargin.trimmed().isEmpty() ? QString(DefaultTopMargin) : details.topMargin.trimmed();

    // The header file and session values below are updated only after RunSave returns.
    RunSave(session_, [&] {
        const Settings settings(session_);
        settings.write(cells::ClinicName, name);
        settings.writeFlag(cells::PrintPrescriptionHeading, details.printPrescriptionHeading);
        settings.write(cells::ClinicAddress, address);
        settings.writeFlag(cells::PrintReportHeading, details.printReportHeading);
        settings.write(cells::ClinicPhone, contact);
        settings.write(cells::ReportTopMargin, margin);
    });
    LocalFiles(session_.baseFolder(), session_.workstation()).saveClinicHeader({name, address, contact});

    SessionValues& values = session_.values();
    values.clinicName = name;
    values.clinicAddress = address;
    values.clinicPhone = contact;
    // printDoctorInHeading has no session value to refresh here, and the margin is not mirrored
    // either.
    values.printPrescriptionHeading = details.printPrescriptionHeading;
    values.printReportHeading = details.printReportHeading;
    return Result::Done();
}

} // namespace medvale::admin
