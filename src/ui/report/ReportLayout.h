#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <vector>

namespace medvale::ui::report {

enum class ControlType { Label, TextBox, Picture, Line, Shape, PageNumber };
enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

// One control of a band. Positions and sizes are millimetres from the band's top-left corner.
struct ReportControl {
    ControlType type = ControlType::Label;
    QString name;
    QRectF box;
    QLineF line;
    // A label's caption; a page number's pattern, where {page} and {pages} are replaced.
    QString text;
    // How a text box shows its value: "0", "0.00", "#,##0.00" or a date pattern such as "dd-MM-yyyy".
    QString format;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool border = false;
    double lineWidth = 0.2;
    ShapeKind shape = ShapeKind::Rectangle;
    QImage picture;
    // A hidden control is neither drawn nor read.
    bool visible = true;
};

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

// A band of the layout. Group headers and footers carry their level, 1 for the outermost group.
struct ReportSection {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int level = 0;
    double height = 0;
    std::vector<ReportControl> controls;
};

// A banded report layout read from its data file, with the captions and pictures the caller sets
// by name before the report is filled.
//
// The file is JSON:
//   {"name": "rptSupp",
//    "page": {"size": "A4" | {"width": mm, "height": mm}, "orientation": "portrait" | "landscape",
//             "margins": [left, top, right, bottom]},
//    "font": {"family": "DejaVu Sans", "size": 9},
//    "sections": [{"name": "Section4", "kind": "reportHeader", "height": mm, "controls": [...]}, ...]}
// Section kinds: reportHeader, pageHeader, groupHeader (with "level"), detail, groupFooter (with
// "level"), pageFooter, reportFooter. Controls: {"type": "label" | "textbox" | "picture" | "shape" |
// "pageNumber", "name", "x", "y", "width", "height", "text", "format", "align": "left" | "center" |
// "right", "wrap", "border", "font": {"family", "size", "bold", "italic"}, "shape": "rectangle" |
// "roundedRectangle" | "ellipse", "lineWidth", "file" (a picture's resource)} and
// {"type": "line", "x1", "y1", "x2", "y2", "lineWidth"}. Text boxes belong to detail and group bands,
// where they take the query's columns in the order the band lists them.
class ReportLayout {
public:
    // Throws ReportError when the text is not a layout.
    static ReportLayout fromJson(const QByteArray& json);
    // Reads a layout file, usually a compiled-in resource (":/reports/rptSupp.json").
    static ReportLayout load(const QString& path);

    const QString& name() const { return name_; }
    const QPageLayout& page() const { return page_; }
    const std::vector<ReportSection>& sections() const { return sections_; }

    // The section of that name; throws ReportError when the layout has none.
    const ReportSection& section(const QString& name) const;
    // The section of that kind (and group level), or nullptr.
    const ReportSection* find(SectionKind kind, int level = 0) const;
    // The number of group levels: 0 for a plain report.
    int groupLevels() const;

    // Sets a label's caption. Throws ReportError when the section or the label is missing.
    void setLabel(const QString& section, const QString& label, const QString& text);
    // Puts a picture into a picture control; a null image leaves it empty. Throws ReportError when
    // the section or the picture control is missing.
    void setPicture(const QString& section, const QString& picture, const QImage& image);
    // Hides a control of any type (a frame, a line, a label) by its name. Throws ReportError when
    // the section or the control is missing.
    void hide(const QString& section, const QString& control);

private:
    ReportLayout(QString name, QPageLayout page, std::vector<ReportSection> sections);
    ReportSection& section(const QString& name);
    ReportControl& control(const QString& section, const QString& name, ControlType type);

    QString name_;
    QPageLayout page_;
    std::vector<ReportSection> sections_;
};

} // namespace medvale::ui::report
