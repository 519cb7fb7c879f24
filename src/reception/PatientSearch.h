#pragma once

#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace medvale {
class Session;
}

namespace medvale::reception {

// What the patient search was opened for; it decides which visits it lists.
enum class SearchMode {
    NewVisit, // visits of earlier days, to start a new visit of their patient
    Editing,  // today's visits, to load one for editing
    Doctor,   // every visit, or a doctor's own only, for the doctor's page
};

// The five search fields as typed; blank ones do not limit the list.
struct SearchFields {
    QString mrNo{};
    QString cnic{};
    QString name{};
    QString contactNo{};
    QString address{};
};

// A visit the search found: one row of its list.
struct FoundVisit {
    qint64 sno = 0;
    qint64 msno = 0;
    QString prNo;
    qint64 pid = 0;
    QString name;
    QString gender;
    QString address;
    QString contactNo;
    QString department;
    QDate date;
    QString time;
    QString admitStatus;
    qint64 consultantId = 0;
    QString consultant;
};

// The visit chosen, for the screen that opened the search.
struct SearchChoice {
    qint64 pid = 0;
    qint64 sno = 0;
    QString prNo;
    QDate date;
    qint64 consultantId = 0;
};

// The rules of the patient search (frmPSearch): which visits match the typed parts of a patient's
// name, contact number, address, CNIC or MR number, newest first, and whether one may be chosen.
//
// Every field matches any part of its column, each character literally and without regard to case;
// a part of 1 or 2 characters matches the start of the column instead, which its plain index finds
// (a trigram index needs 3). With a name typed the list has no limit and comes in pages; without, it
// holds the 50 newest visits of the mode. A doctor restricted to one consultant sees only that
// consultant's visits, and may choose no other.
class PatientSearch {
public:
    static constexpr int PageSize = 50;

    // `allowedConsultant` restricts the doctor mode to one consultant's visits; 0 allows all.
    PatientSearch(Session& session, SearchMode mode, qint64 allowedConsultant = 0);

    SearchMode mode() const { return mode_; }

    // The newest matching visits with a serial below `belowSno` (0: from the newest), at most a page.
    std::vector<FoundVisit> find(const SearchFields& fields, qint64 belowSno = 0);
    // Whether a full page may be followed by more: only when a name is typed.
    static bool pagesFollow(const SearchFields& fields);

    // Chooses the visit with the serial: its numbers, or the refusal of a visit the user may not see.
    Outcome<NoField, SearchChoice> choose(qint64 sno);

private:
    Session& session_;
    SearchMode mode_;
    qint64 allowedConsultant_;
};

} // namespace medvale::reception
