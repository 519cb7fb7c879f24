#pragma once

#include "core/DatabaseError.h"

namespace medvale::ui::report {

// A report or printout that cannot be made: a layout that does not parse, a section or control the
// caller names that the layout lacks, a band with more text boxes than its query has columns, a
// printer that refuses the job. It reaches the caller's standard handling of a failed database call,
// which shows its description.
class ReportError : public DatabaseError {
public:
    explicit ReportError(const QString& description)
        : DatabaseError(Kind::Statement, description) {}
};

} // namespace medvale::ui::report
