/*
 * Shows a print document one page at a time, with toolbar controls for paging, zoom, printing, PDF
 * saving and closing. Every page or zoom change goes through refresh, the only place that renders.
 * Rendered pages are cached by page number at the current zoom, at most KeptPages of them, and a
 * zoom change empties the cache. Print and PDF failures thrown as ReportError are shown as
 * messages instead of escaping.
 */
#include "ui/report/ReportPreview.h"

#include "ui/Messages.h"
#include "ui/report/DocumentOutput.h"
#include "ui/report/PrintDocument.h"
#include "ui/report/PrintService.h"
#include "ui/report/ReportError.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace medvale::ui::report {

namespace {

constexpr int KeptPages = 6;
// Each step becomes a combo item labelled with its percentage, 0.75 as "75%", and carrying the
// factor itself as the item's data.
const double ZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

QPushButton* AddButton(QHBoxLayout* bar, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(caption);
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const PrintDocument> document, Session& session, QWidget* parent)
    : QWidget(parent)
    , document_(std::move(document))
    , session_(session) {
    setObjectName(document_->title());
    setWindowTitle(document_->title());
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel(scroll_);
    pageView_->setObjectName("Page");
    pageView_->setAccessibleName("Page");
    scroll_->setWidget(pageView_);
    layout->addWidget(scroll_, 1);

    connect(AddButton(bar, "First", this), &QPushButton::clicked, this, [this] { showPage(0); });
    connect(AddButton(bar, "Previous", this), &QPushButton::clicked, this,
            [this] { showPage(currentPage_ - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName("PageNumber");
    bar->addWidget(pageLabel_);
    connect(AddButton(bar, "Next", this), &QPushButton::clicked, this,
            [this] { showPage(currentPage_ + 1); });
    connect(AddButton(bar, "Last", this), &QPushButton::clicked, this,
            [this] { showPage(document_->pageCount() - 1); });

    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName("Zoom");
    zoomBox_->setAccessibleName("Zoom");
    for (double step : ZoomSteps)
        zoomBox_->addItem(QString::number(step * 100) + "%", step);
    zoomBox_->setCurrentIndex(zoomBox_->findData(1.0));
    // activated fires only on a user's choice, not on setCurrentIndex, so setZoom updating the box
    // does not re-enter itself.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
    bar->addWidget(zoomBox_);

    connect(AddButton(bar, "Print", this), &QPushButton::clicked, this, &ReportPreview::print);
    connect(AddButton(bar, "Save as PDF", this), &QPushButton::clicked, this,
            &ReportPreview::chooseAndSavePdf);
    bar->addStretch();
    // In an MDI subwindow the whole subwindow closes, taking the preview with it when ShowPreview
    // set delete-on-close; standing alone, the widget closes itself.
    connect(AddButton(bar, "Close", this), &QPushButton::clicked, this, [this] {
        if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
            window->close();
        else
            close();
    });
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int page) {
    // The upper bound stays at least 0 so std::clamp never gets a high below its low on an empty
    // document; with 10 pages, 12 becomes 9 and -1 becomes 0.
    currentPage_ = std::clamp(page, 0, std::max(document_->pageCount() - 1, 0));
    refresh();
}

void ReportPreview::setZoom(double zoom) {
    // Asking for the same factor keeps the cache; zero or negative factors are ignored.
    if (zoom == zoom_ || zoom <= 0)
        return;
    zoom_ = zoom;
    drawnPages_.clear();
    // A factor not among the items leaves the box showing its earlier choice while the page still
    // renders at the new factor.
    const int index = zoomBox_->findData(zoom);
    if (index >= 0)
        zoomBox_->setCurrentIndex(index);
    refresh();
}

void ReportPreview::refresh() {
    const int pages = document_->pageCount();
    // An empty document reads "Page 1 of 0" and returns before anything is rendered or set.
    pageLabel_->setText(QString("Page %1 of %2").arg(currentPage_ + 1).arg(pages));
    if (pages == 0)
        return;
    auto drawn = drawnPages_.constFind(currentPage_);
    if (drawn == drawnPages_.constEnd()) {
        // Evicting before inserting keeps the cache at KeptPages. With pages 0 to 5 kept and page
        // 9 wanted, page 0 is farthest and goes; on a tie the strict comparison keeps the key the
        // hash visited first.
        if (drawnPages_.size() >= KeptPages) {
            // Forget the kept page farthest from this one.
            int farthest = drawnPages_.constBegin().key();
            for (auto it = drawnPages_.constBegin(); it != drawnPages_.constEnd(); ++it)
                if (std::abs(it.key() - currentPage_) > std::abs(farthest - currentPage_))
                    farthest = it.key();
            drawnPages_.remove(farthest);
        }
        ++pagesDrawn_;
        drawn =
            drawnPages_.insert(currentPage_, RenderPage(*document_, currentPage_, ScreenDotsPerInch * zoom_));
    }
    // The shown image is kept apart from the cache so pageImage() stays valid after its entry is
    // evicted.
    pageImage_ = *drawn;
    pageView_->setPixmap(QPixmap::fromImage(pageImage_));
    pageView_->resize(pageImage_.size());
}

void ReportPreview::print() {
    // Only ReportError is caught and shown; any other exception leaves the method.
    try {
        PrintService(session_).print(*document_);
    } catch (const ReportError& error) {
        CurrentMessages().stop("Print", error.description());
    }
}

bool ReportPreview::saveAsPdf(const QString& path) {
    try {
        WritePdf(*document_, path);
        return true;
    } catch (const ReportError& error) {
        CurrentMessages().stop("Save as PDF", error.description());
        return false;
    }
}

void ReportPreview::chooseAndSavePdf() {
    // Proposes the title plus ".pdf" in the home folder; cancelling gives an empty path and
    // nothing is written.
    const QString path = QFileDialog::getSaveFileName(
        this, "Save as PDF", QDir::home().filePath(document_->title() + ".pdf"), "PDF files (*.pdf)");
    if (!path.isEmpty())
        saveAsPdf(path);
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(currentPage_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(currentPage_ - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(document_->pageCount() - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace medvale::ui::report
