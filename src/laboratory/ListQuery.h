#pragma once

#include <QString>
#include <QVariantList>

namespace medvale::laboratory {

// A list's query with its values bound in order, for a grid or list filler.
struct ListQuery {
    QString sql;
    QVariantList values;
};

// A pattern that finds names beginning with `text`, every character taken literally: compare with
// "column LIKE ? ESCAPE '!'".
QString StartsWithPattern(const QString& text);

} // namespace medvale::laboratory
