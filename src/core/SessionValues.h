#pragma once

#include "core/Rights.h"

#include <QString>

namespace medvale {

// The values a login and the dashboard start-up set for the program's life, shared by all screens.
// Passwords are never kept here.
struct SessionValues {
    qint64 currentUserId = -1;
    QString currentUserName;
    RightsMatrix currentRights;
    // The management section was opened with the administrator password since the last user login:
    // "Change Password" then changes the administrator password.
    bool administratorLogin = false;
    QString serverVersionTag;
    QString clinicName;
    QString clinicAddress;
    QString clinicPhone;
    bool printPrescriptionHeading = false;
    bool printReportHeading = false;
    QString defaultPrinterName;
    int printerSlot = 0;
    qint64 activeSessionId = 0;
    int expiryAlertDays = 0;
    int expiringCount = 0;

    bool loggedIn() const { return currentUserId >= 0; }
};

} // namespace medvale
