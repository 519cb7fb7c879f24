#pragma once

#include <QString>
#include <QVariant>

namespace medvale::ui::report {

// The text a text box shows for a value of its column:
// - Null shows nothing;
// - a number pattern ("0", "0.00", "#,##0.00") rounds to its decimals, halves away from zero, with a
//   thousands separator when it has ","; a value that is not a number shows as it is;
// - any other pattern is a date pattern ("dd-MM-yyyy", "MMM-yyyy") for a date, a date and time, or
//   ISO text (how the embedded database keeps dates); other values show as they are;
// - without a pattern a date shows as "yyyy-MM-dd" and everything else as its text.
QString FormatValue(const QVariant& value, const QString& format);

} // namespace medvale::ui::report
