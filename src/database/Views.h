#pragma once

#include "core/SqlDialect.h"

#include <functional>
#include <vector>

namespace medvale::schema {

// A view of a new database. The list holds each view's current definition: a migration that changes
// a view edits it here and drops and creates the view, so a view created later for a database that
// lacks it is the current one too.
struct View {
    QString name;
    std::function<QString(const SqlDialect&)> select;
};

// Every view, each after the views it reads.
const std::vector<View>& SchemaViews();
// The laboratory's views of its catalogue and bills, part of SchemaViews.
std::vector<View> LaboratoryViews();
const View& SchemaView(const QString& name);

// The pharmacy's views of its stock, sales and purchases.
std::vector<View> PharmacyViews();

QString CreateViewStatement(const View& view, const SqlDialect& dialect);

} // namespace medvale::schema
