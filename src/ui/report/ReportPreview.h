#pragma once

#include <QHash>
#include <QImage>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace medvale {
class Session;
}

namespace medvale::ui::report {

class PrintDocument;

// The preview child window of a report or drawn output: page navigation, zoom, "Print" on the
// workstation's current printer and "Save as PDF". Only the page on screen is drawn, when it is
// first shown, so a long report opens at once and turning pages never waits for the others.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double ScreenDotsPerInch = 96;

    // Its objectName is the document's title (the report's name).
    ReportPreview(std::shared_ptr<const PrintDocument> document, Session& session, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PrintDocument& document() const { return *document_; }

    // The page on screen, from 0.
    int currentPage() const { return currentPage_; }
    // Shows a page; a number outside the document shows its first or last page.
    void showPage(int page);
    double zoom() const { return zoom_; }
    // 1.0 shows the paper at its real size on a 96 dpi screen.
    void setZoom(double zoom);
    // The page image on screen.
    const QImage& pageImage() const { return pageImage_; }
    // How many page images have been drawn since the preview opened.
    int pagesDrawn() const { return pagesDrawn_; }

    // Prints the document once on the workstation's current printer; a failure is shown.
    void print();
    // Writes the document as a PDF file; a failure is shown and gives false.
    bool saveAsPdf(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void refresh();
    void chooseAndSavePdf();

    std::shared_ptr<const PrintDocument> document_;
    Session& session_;
    int currentPage_ = 0;
    double zoom_ = 1.0;
    int pagesDrawn_ = 0;
    // Pages drawn at the current zoom, at most a few, so paging back and forth stays instant.
    QHash<int, QImage> drawnPages_;
    QImage pageImage_;
    QLabel* pageLabel_ = nullptr;
    QLabel* pageView_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
};

} // namespace medvale::ui::report
