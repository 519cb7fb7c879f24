/*
 * Parses a JSON layout into its page, base font and bands, checking each part as it goes and
 * throwing a ReportError that names the layout and the fault. A LayoutReader reads the root object
 * once. It reads the name first so every message can cite it, then the page, then the base font
 * that every control's font starts from. It then reads each section with its controls, and last
 * runs the checks across sections. ReportLayout keeps the result and lets callers find sections by
 * name or by kind and level, and set captions, set pictures or hide controls before a document is
 * built from it.
 */
#include "ui/report/ReportLayout.h"

#include "ui/report/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <algorithm>

namespace medvale::ui::report {

namespace {

// The base font's family when the file names none; the size is used when the font read has no
// positive size.
const char* const DefaultFontFamily = "DejaVu Sans";
constexpr double DefaultFontSize = 9;

// Carries what the reader produced to fromJson, which builds the layout through the private
// constructor.
struct LayoutParts {
    QString name;
    QPageLayout page;
    std::vector<ReportSection> sections;
};

// Reads one layout file; every fault names the layout and what is wrong.
class LayoutReader {
public:
    // The name is read here, ahead of read(), so fail can cite it in every message.
    explicit LayoutReader(const QJsonObject& root)
        : root_(root)
        , name_(root.value("name").toString()) {}

    LayoutParts read() {
        LayoutParts parts;
        // A missing or empty name fails first, and fail shows "?" in its place.
        if (name_.isEmpty())
            fail("the layout has no name");
        parts.name = name_;
        parts.page = readPage(root_.value("page").toObject());
        // The base font must be set before the sections are read, because readControl builds each
        // control's font on it.
        baseFont_ = readFont(root_.value("font").toObject(), QFont(DefaultFontFamily));
        if (baseFont_.pointSizeF() <= 0)
            baseFont_.setPointSizeF(DefaultFontSize);
        for (const QJsonValue& section : root_.value("sections").toArray())
            parts.sections.push_back(readSection(section.toObject()));
        checkSections(parts.sections);
        return parts;
    }

private:
    // Declared noreturn, so callers such as readShape may end with a fail call and no return
    // value.
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError("Report layout " + (name_.isEmpty() ? "?" : name_) + ": " + what + ".");
    }

    QPageLayout readPage(const QJsonObject& page) const {
        // A4 applies when "size" is absent or "A4". Any other string, or a value that is neither
        // an object nor a string, fails.
        QPageSize size(QPageSize::A4);
        const QJsonValue sizeValue = page.value("size");
        if (sizeValue.isObject()) {
            const QJsonObject custom = sizeValue.toObject();
            const QSizeF mm(custom.value("width").toDouble(), custom.value("height").toDouble());
            if (mm.width() <= 0 || mm.height() <= 0)
                fail("the page size needs a width and a height");
            // A custom size is named after the layout and matched exactly, so the given dimensions
            // are kept rather than replaced by a nearby standard size.
            size = QPageSize(mm, QPageSize::Millimeter, name_, QPageSize::ExactMatch);
        } else if (sizeValue.toString() == "Letter") {
            size = QPageSize(QPageSize::Letter);
        } else if (!sizeValue.isUndefined() && sizeValue.toString() != "A4") {
            fail("unknown page size " + sizeValue.toString());
        }
        // Any orientation other than "landscape", including none, gives portrait.
        const auto orientation = page.value("orientation").toString() == "landscape" ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait;
        // Without a "margins" array every margin is 10 mm. A given array must hold exactly four
        // numbers: left, top, right, bottom.
        const QJsonArray m = page.value("margins").toArray({10, 10, 10, 10});
        if (m.size() != 4)
            fail("the page margins are left, top, right and bottom");
        const QMarginsF margins(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        // Everything is in millimetres, which ReportDocument reads back when it places bands. The
        // minimum margins are zero.
        return QPageLayout(size, orientation, margins, QPageLayout::Millimeter, QMarginsF());
    }

    // Only the keys present override the base, which is taken by value. A control whose font names
    // just "bold" keeps the layout's family and size.
    static QFont readFont(const QJsonObject& font, QFont base) {
        if (font.contains("family"))
            base.setFamily(font.value("family").toString());
        if (font.contains("size"))
            base.setPointSizeF(font.value("size").toDouble());
        if (font.contains("bold"))
            base.setBold(font.value("bold").toBool());
        if (font.contains("italic"))
            base.setItalic(font.value("italic").toBool());
        return base;
    }

    // A missing kind reads as an empty string and fails like an unknown one.
    SectionKind readKind(const QString& kind) const {
        static const QHash<QString, SectionKind> kinds = {
            {"reportHeader", SectionKind::ReportHeader}, {"pageHeader", SectionKind::PageHeader},
            {"groupHeader", SectionKind::GroupHeader},   {"detail", SectionKind::Detail},
            {"groupFooter", SectionKind::GroupFooter},   {"pageFooter", SectionKind::PageFooter},
            {"reportFooter", SectionKind::ReportFooter}};
        const auto found = kinds.constFind(kind);
        if (found == kinds.constEnd())
            fail("unknown section kind \"" + kind + "\"");
        return *found;
    }

    ReportSection readSection(const QJsonObject& object) const {
        ReportSection section;
        section.name = object.value("name").toString();
        if (section.name.isEmpty())
            fail("a section has no name");
        section.kind = readKind(object.value("kind").toString());
        const bool grouped =
            section.kind == SectionKind::GroupHeader || section.kind == SectionKind::GroupFooter;
        // A group band without "level" is level 1. Every other kind gets 0, the level that
        // ReportLayout::find looks for by default.
        section.level = grouped ? object.value("level").toInt(1) : 0;
        if (grouped && (section.level < 1 || section.level > 2))
            fail("section " + section.name + " has a group level other than 1 or 2");
        section.height = object.value("height").toDouble();
        if (section.height <= 0)
            fail("section " + section.name + " has no height");
        // Text boxes are refused, as each control is read, in bands without a query: report and
        // page headers and footers.
        const bool takesColumns = section.kind == SectionKind::Detail ||
                                  section.kind == SectionKind::GroupHeader ||
                                  section.kind == SectionKind::GroupFooter;
        for (const QJsonValue& value : object.value("controls").toArray()) {
            section.controls.push_back(readControl(value.toObject()));
            if (section.controls.back().type == ControlType::TextBox && !takesColumns)
                fail("text box " + section.controls.back().name + " of " + section.name +
                     " is outside a detail or group band");
        }
        return section;
    }

    ControlType readType(const QString& type) const {
        static const QHash<QString, ControlType> types = {
            {"label", ControlType::Label},     {"textbox", ControlType::TextBox},
            {"picture", ControlType::Picture}, {"line", ControlType::Line},
            {"shape", ControlType::Shape},     {"pageNumber", ControlType::PageNumber}};
        const auto found = types.constFind(type);
        if (found == types.constEnd())
            fail("unknown control type \"" + type + "\"");
        return *found;
    }

    // An absent or unknown alignment is left. Text is always centred vertically.
    static Qt::Alignment readAlignment(const QString& align) {
        if (align == "center")
            return Qt::AlignHCenter | Qt::AlignVCenter;
        if (align == "right")
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    }

    ShapeKind readShape(const QString& shape) const {
        // An absent shape reads as empty and is a rectangle. The shape is read for every control
        // type, so an unknown name fails even on a label.
        if (shape.isEmpty() || shape == "rectangle")
            return ShapeKind::Rectangle;
        if (shape == "roundedRectangle")
            return ShapeKind::RoundedRectangle;
        if (shape == "ellipse")
            return ShapeKind::Ellipse;
        fail("unknown shape \"" + shape + "\"");
    }

    // Every field is read for every type, with 0 for missing numbers, so a label carries unused
    // line coordinates and a line an unused box.
    ReportControl readControl(const QJsonObject& object) const {
        ReportControl control;
        control.type = readType(object.value("type").toString());
        control.name = object.value("name").toString();
        control.box = QRectF(object.value("x").toDouble(), object.value("y").toDouble(),
                             object.value("width").toDouble(), object.value("height").toDouble());
        control.line = QLineF(object.value("x1").toDouble(), object.value("y1").toDouble(),
                              object.value("x2").toDouble(), object.value("y2").toDouble());
        control.text = object.value("text").toString();
        control.format = object.value("format").toString();
        control.font = readFont(object.value("font").toObject(), baseFont_);
        control.alignment = readAlignment(object.value("align").toString());
        control.wordWrap = object.value("wrap").toBool();
        control.border = object.value("border").toBool();
        // A missing lineWidth is 0.2 mm.
        control.lineWidth = object.value("lineWidth").toDouble(0.2);
        control.shape = readShape(object.value("shape").toString());
        // A picture is loaded when the layout is read, so an unreadable file fails here rather
        // than when the report is printed. Any control type may name a file.
        if (object.contains("file")) {
            control.picture = QImage(object.value("file").toString());
            if (control.picture.isNull())
                fail("picture " + control.name + " cannot read " + object.value("file").toString());
        }
        // A page number with no text of its own gets a default pattern with both placeholders.
        if (control.type == ControlType::PageNumber && control.text.isEmpty())
            control.text = "Page {page} of {pages}";
        // Lines are placed by their end points and may have an empty box; every other control
        // needs a positive width and height.
        if (control.type != ControlType::Line && (control.box.width() <= 0 || control.box.height() <= 0))
            fail("control " + (control.name.isEmpty() ? "?" : control.name) + " has no size");
        return control;
    }

    // One detail band; group levels numbered from 1 without gaps; every name used once.
    void checkSections(const std::vector<ReportSection>& sections) const {
        QStringList names;
        int details = 0;
        int deepestGroup = 0;
        // deepestGroup counts footers too, since all other kinds have level 0. A level-2 group
        // footer with no level-2 header therefore fails below.
        for (const ReportSection& section : sections) {
            // Names are compared case-sensitively, so "Detail" and "detail" are two different
            // names.
            if (names.contains(section.name))
                fail("section " + section.name + " appears twice");
            names << section.name;
            details += section.kind == SectionKind::Detail ? 1 : 0;
            deepestGroup = std::max(deepestGroup, section.level);
        }
        // Zero or several detail bands both fail.
        if (details != 1)
            fail("a layout has exactly one detail section");
        for (int level = 1; level <= deepestGroup; ++level) {
            const bool hasHeader =
                std::any_of(sections.begin(), sections.end(), [level](const ReportSection& s) {
                    return s.kind == SectionKind::GroupHeader && s.level == level;
                });
            if (!hasHeader)
                fail("group level " + QString::number(level) + " has no group header");
        }
    }

    QJsonObject root_;
    QString name_;
    // Set in read() before any section is read; every control's font starts from it.
    QFont baseFont_;
};

} // namespace

// A parse error, or a document whose top level is not an object, throws with the parser's message
// and the offset where it stopped.
ReportLayout ReportLayout::fromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        throw ReportError("Report layout: " + error.errorString() + " at offset " +
                          QString::number(error.offset) + ".");
    // The reader is used once; its name and sections are moved into the layout.
    LayoutParts parts = LayoutReader(document.object()).read();
    return ReportLayout(std::move(parts.name), parts.page, std::move(parts.sections));
}

ReportLayout::ReportLayout(QString name, QPageLayout page, std::vector<ReportSection> sections)
    : name_(std::move(name))
    , page_(std::move(page))
    , sections_(std::move(sections)) {}

// A file that cannot be opened throws; otherwise its whole contents are parsed as by fromJson.
ReportLayout ReportLayout::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError("The report layout " + path + " cannot be read.");
    return fromJson(file.readAll());
}

// Returns the first section of that name, and checkSections makes names unique.
const ReportSection& ReportLayout::section(const QString& name) const {
    const auto found = std::find_if(sections_.begin(), sections_.end(),
                                    [&name](const ReportSection& section) { return section.name == name; });
    if (found == sections_.end())
        throw ReportError("Report " + name_ + " has no section " + name + ".");
    return *found;
}

ReportSection& ReportLayout::section(const QString& name) {
    // Shares the const lookup. The object itself is not const here, so the returned reference may
    // be written through.
    return const_cast<ReportSection&>(std::as_const(*this).section(name));
}

// The default level 0 matches non-group sections, which the reader gives level 0; a group band is
// found only by passing its level.
const ReportSection* ReportLayout::find(SectionKind kind, int level) const {
    for (const ReportSection& section : sections_)
        if (section.kind == kind && section.level == level)
            return &section;
    return nullptr;
}

// Only group headers are counted. Because checkSections requires a header for every level up to
// the deepest, this is the number of group levels.
int ReportLayout::groupLevels() const {
    int levels = 0;
    for (const ReportSection& section : sections_)
        if (section.kind == SectionKind::GroupHeader)
            levels = std::max(levels, section.level);
    return levels;
}

void ReportLayout::setLabel(const QString& section, const QString& label, const QString& text) {
    // Matches by name and type, so a text box or picture with the same name does not take the
    // caption.
    control(section, label, ControlType::Label).text = text;
}

void ReportLayout::setPicture(const QString& section, const QString& picture, const QImage& image) {
    control(section, picture, ControlType::Picture).picture = image;
}

// Matches by name alone, so any type can be hidden. When two controls share the name, only the
// first is hidden.
void ReportLayout::hide(const QString& section, const QString& control) {
    std::vector<ReportControl>& controls = this->section(section).controls;
    const auto found = std::find_if(controls.begin(), controls.end(), [&](const ReportControl& candidate) {
        return candidate.name == control;
    });
    if (found == controls.end())
        throw ReportError("Report " + name_ + " has no control " + control + " in " + section + ".");
    // ReportDocument skips hidden controls both when painting and in texts().
    found->visible = false;
}

// Finds the first control of that name and type. The message names only labels and pictures, the
// two types its callers ask for.
ReportControl& ReportLayout::control(const QString& section, const QString& name, ControlType type) {
    std::vector<ReportControl>& controls = this->section(section).controls;
    const auto found = std::find_if(controls.begin(), controls.end(), [&](const ReportControl& control) {
        return control.type == type && control.name == name;
    });
    if (found == controls.end())
        throw ReportError("Report " + name_ + " has no " +
                          (type == ControlType::Label ? QString("label ") : QString("picture ")) + name +
                          " in " + section + ".");
    return *found;
}

} // namespace medvale::ui::report
