#pragma once

#include "core/Outcome.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariant;
class QWidget;

// Widgets of the screens, built the same way on each.
namespace medvale::ui::widgets {

QLineEdit* Field(const QString& objectName);
// A caption label for the field, which becomes its accessible name.
QLabel* Caption(const QString& text, QWidget* field);
// A caption label for a field whose caption alone would not tell it apart from another field of the
// screen (an attendant's "Age:" beside the patient's): the field is announced as `accessibleName`.
QLabel* Caption(const QString& text, QWidget* field, const QString& accessibleName);
// A field added to the form as a row under its caption.
QLineEdit* FormField(QFormLayout* form, const QString& caption, const QString& objectName);
// A field that shows what is typed as dots.
QLineEdit* PasswordField(QFormLayout* form, const QString& caption, const QString& objectName);
QPushButton* Button(const QString& caption, const QString& objectName);
// The title label at the top of a screen, large and bold.
QLabel* Heading(const QString& text, const QString& objectName);
// A sunken box that shows a value the screen reads (a patient's name, a date), selectable but not
// typed into; announced by its caption.
QLabel* ShownValue(const QString& objectName, const QString& caption, int minimumWidth);
// A drop-down list that ignores typed keys: an item is chosen with the mouse or the arrow keys.
QComboBox* FixedList(const QString& objectName, const QStringList& items = {});
// Every letter typed into the field becomes a capital.
void CapitalLetters(QLineEdit* field);
// Selects the list item whose id (item data) is `id`; false when there is none.
bool SelectById(QComboBox* list, const QVariant& id);
// Centres a screen's child window in the main window's work area (the fixed-size dialogs).
void CentreInWorkArea(QWidget* screen);
// Shows a service's notice with its icon.
void ShowNotice(const Notice& notice);
// Shows the refusal of a service's action, if it was refused; true when the action was done.
template <typename Field, typename Value> bool ShowRefusal(const Outcome<Field, Value>& outcome) {
    if (outcome.refused())
        ShowNotice(outcome.notice);
    return outcome.done();
}
// The Yes/No question of the services, No preselected.
bool AskNoFirst(const QString& title, const QString& text);

} // namespace medvale::ui::widgets
