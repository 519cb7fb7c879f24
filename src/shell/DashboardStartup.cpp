/*
 * Runs the dashboard's start-up reads against the session, stores them in SessionValues for later
 * screens, and counts the stock batches near expiry.
 */
#include "shell/DashboardStartup.h"

#include "admin/CurrentPrinter.h"
#include "core/QueryHelpers.h"
#include "core/Settings.h"

namespace medvale::shell {

int CountExpiringBatches(Session& session, int days) {
    // The cutoff is today plus `days`, inclusive, so 30 counts batches expiring up to and
    // including the 30th day ahead. Batches whose date has already passed are counted too while
    // Qty + Units is positive.
    return CountRecords(session, "QExpiryM", "ExpDate <= ? AND Qty + Units > 0",
                        {session.clock().today().addDays(days)});
}

QString RunDashboardStartup(Session& session, const LocalFiles& files) {
    SessionValues& values = session.values();
    const Settings settings(session);
    values.printPrescriptionHeading = settings.flag(cells::PrintPrescriptionHeading);
    values.printReportHeading = settings.flag(cells::PrintReportHeading);

    const QVariant logo = settings.read(cells::Logo);
    if (!logo.isNull())
        files.saveLogo(logo.toByteArray());

    admin::CurrentPrinter(session).load();
    QSqlQuery accounts =
        session.Execute("SELECT SNID FROM AccSessions WHERE SecID = 1 AND Act = 1 ORDER BY SNID");
    // The lowest SNID among active accounts sessions with SecID 1 is taken; 0 stands for no open
    // session.
    values.activeSessionId = accounts.next() ? accounts.value(0).toLongLong() : 0;

    values.clinicName = settings.text(cells::ClinicName);
    values.clinicAddress = settings.text(cells::ClinicAddress);
    values.clinicPhone = settings.text(cells::ClinicPhone);

    values.expiryAlertDays = settings.number(cells::ExpiryAlertDays);
    // Uses the alert days just read, so the count always matches the setting stored with it.
    values.expiringCount = CountExpiringBatches(session, values.expiryAlertDays);

    const auto header = files.clinicHeader();
    return header ? header->name.toUpper() : QString();
}

} // namespace medvale::shell
