#pragma once

#include "core/Session.h"

#include <utility>
#include <vector>

namespace medvale::test {

using Fields = std::vector<std::pair<QString, QVariant>>;

// Inserts one row with its values bound.
void Insert(Session& session, const QString& table, const Fields& fields);
// The single value of a query.
QVariant ValueOf(Session& session, const QString& sql, const QVariantList& values = {});

// A small clinic day on 13 Dec 2026: department 1, consultant 7, patient 1 with visit 202612-00001,
// lab bill 100 booking test CBC (one heading, one line), item P001 of company 1 with batch B1, sale
// invoice 1 and return 1 of two and one packs, purchase card 1 of six packs and one bonus pack, and two
// account entries of the visit.
void InsertSampleDay(Session& session);

constexpr const char* SampleVisit = "202612-00001";

} // namespace medvale::test
