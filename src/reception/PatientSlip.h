#pragma once

#include "reception/Receipt.h"

#include <QVariant>
#include <optional>

namespace medvale {
class Session;
}

namespace medvale::reception {

// The patient slip rptParchi1 of a visit (detail History, Medicine, Tests, Advice) with the date text shown,
// its doctor block from the consultant when the clinic prints the doctor in the heading, else without that
// block; nothing for a visit that is not on record.
std::optional<Receipt> PatientSlipOf(Session& session, const QString& mrNumber, const QVariant& consultantId,
                                     const QString& dateText);
// "BP (group)", or the blood pressure alone when the blood group is blank.
QString BloodText(const QString& bp, const QString& bloodGroup);

} // namespace medvale::reception
