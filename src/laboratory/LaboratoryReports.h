#pragma once

class QImage;
class QMdiArea;
class QString;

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
// rptTestImage: a test sheet's picture under its visit's MR number, without the clinic's heading.
ui::report::ReportPreview* ShowTestImage(Session& session, QMdiArea& workArea, const QString& mrNumber,
                                         const QImage& picture);

} // namespace medvale::laboratory
