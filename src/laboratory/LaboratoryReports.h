#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::laboratory {

struct ListQuery;

// rptTestPrice: the price list of the catalogue's tests by report heading and name, with the
// clinic's heading and logo.
ui::report::ReportPreview* ShowTestPriceList(Session& session, QMdiArea& workArea, const ListQuery& list);

} // namespace medvale::laboratory
