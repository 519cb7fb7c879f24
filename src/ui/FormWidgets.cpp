/*
 * Builds the widgets the screens share, so each screen gets the same object names, accessible
 * names and behaviour. These are fields, captions tied to their fields, buttons, headings,
 * read-only value boxes and drop-down lists that ignore typing. It also holds helpers for widgets
 * already built: capitalising typed text, selecting a list item by id and centring an MDI child
 * window. Notices and questions go on to the current Messages.
 */
#include "ui/FormWidgets.h"

#include "ui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace medvale::ui::widgets {

namespace {

// Drops the key presses that would type a character; moving keys, Enter and Tab pass.
class TypingIgnored : public QObject {
public:
    using QObject::QObject;

protected:
    // A key whose text starts with a printable character is swallowed by returning true. Arrows,
    // Enter and Tab carry no printable text and reach the list.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QLineEdit* Field(const QString& objectName) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    return field;
}

// As buddy, the field takes the focus when the caption's mnemonic is pressed.
QLabel* Caption(const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    label->setBuddy(field);
    // A drop-down list would otherwise be announced by its current item.
    field->setAccessibleName(text);
    return label;
}

QLabel* Caption(const QString& text, QWidget* field, const QString& accessibleName) {
    QLabel* label = Caption(text, field);
    // Overwrites the caption text that the other overload set as the accessible name.
    field->setAccessibleName(accessibleName);
    return label;
}

QLineEdit* FormField(QFormLayout* form, const QString& caption, const QString& objectName) {
    QLineEdit* field = Field(objectName);
    form->addRow(Caption(caption, field), field);
    return field;
}

QLineEdit* PasswordField(QFormLayout* form, const QString& caption, const QString& objectName) {
    QLineEdit* field = FormField(form, caption, objectName);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

QPushButton* Button(const QString& caption, const QString& objectName) {
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    return button;
}

QLabel* ShownValue(const QString& objectName, const QString& caption, int minimumWidth) {
    auto* value = new QLabel;
    value->setObjectName(objectName);
    value->setAccessibleName(caption);
    value->setFrameShape(QFrame::StyledPanel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(minimumWidth);
    // Mouse selection only, so the value can be copied but not edited.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QLabel* Heading(const QString& text, const QString& objectName) {
    auto* heading = new QLabel(text);
    heading->setObjectName(objectName);
    QFont font = heading->font();
    font.setPointSize(16);
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

QComboBox* FixedList(const QString& objectName, const QStringList& items) {
    auto* list = new QComboBox;
    list->setObjectName(objectName);
    list->addItems(items);
    // The filter is a child of the list and is deleted with it.
    list->installEventFilter(new TypingIgnored(list));
    return list;
}

void CapitalLetters(QLineEdit* field) {
    // textEdited fires only for user edits, not for setText, so the setText below does not run
    // this handler again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString capitals = text.toUpper();
        if (capitals == text)
            return;
        // setText moves the caret to the end, so its position is saved and put back.
        const int caret = field->cursorPosition();
        field->setText(capitals);
        field->setCursorPosition(caret);
    });
}

bool SelectById(QComboBox* list, const QVariant& id) {
    for (int i = 0; i < list->count(); ++i) {
        // Items with null data, such as the fillers' blank item, are skipped, so an id converting
        // to 0 never selects them. Ids compare as 64-bit integers, so "12" and 12 match.
        if (!list->itemData(i).isNull() && list->itemData(i).toLongLong() == id.toLongLong()) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Only a screen placed directly in a QMdiSubWindow that belongs to an area is moved. Offsets are
// clamped at 0, so a window larger than the area sits at the top-left. An area of 800×600 and a
// window of 400×300 give position (200, 150).
void CentreInWorkArea(QWidget* screen) {
    auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    if (window == nullptr || window->mdiArea() == nullptr)
        return;
    const QSize area = window->mdiArea()->viewport()->size();
    window->move(std::max(0, (area.width() - window->width()) / 2),
                 std::max(0, (area.height() - window->height()) / 2));
}

void ShowNotice(const Notice& notice) {
    // Goes through CurrentMessages, so a replacement set with SetCurrentMessages receives notices
    // too.
    ui::CurrentMessages().show(notice.title, notice.text, notice.icon);
}

bool AskNoFirst(const QString& title, const QString& text) {
    return ui::CurrentMessages().askBeforeDeleting(title, text);
}

} // namespace medvale::ui::widgets
