#pragma once

#include "core/Session.h"

#include <QString>

namespace medvale {

// A random text of `length` characters that ties a document's header to its lines: a capital letter,
// then capitals and digits (each place a digit or a letter with equal chance), drawn from a secure
// generator and unused in column RNDT of the given tables (the second may be blank).
QString NewRecordToken(Session& session, int length, const QString& firstTable,
                       const QString& secondTable = {});
// The same, unused in column TmpRNDT.
QString NewTempRecordToken(Session& session, int length, const QString& firstTable,
                           const QString& secondTable = {});
// One candidate token, without the uniqueness check.
QString RandomToken(int length);

} // namespace medvale
