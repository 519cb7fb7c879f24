/*
 * Defines the key filters as plain functions that return the key or 0, and installs one on a line
 * edit as a KeyFilterValidator.
 */
#include "ui/KeyFilters.h"

#include "ui/KeyFilterValidator.h"

#include <QLineEdit>

namespace medvale::ui {

namespace {

bool IsDigit(int key) {
    return key >= '0' && key <= '9';
}

bool IsEditingKey(int key) {
    return key == BackspaceKey || key == EnterKey;
}

} // namespace

int DigitsOnlyKey(int key) {
    return IsDigit(key) || IsEditingKey(key) ? key : 0;
}

int DecimalKey(int key) {
    return IsDigit(key) || key == '.' || IsEditingKey(key) ? key : 0;
}

int SafeTextKey(int key) {
    // NameTextKey with "/" dropped as well.
    return key == '/' ? 0 : NameTextKey(key);
}

int NameTextKey(int key) {
    switch (key) {
    case '\'':
    case '*':
    case '&':
    case ';':
    case ':':
    case '"':
    case ',':
        return 0;
    default:
        return key;
    }
}

void InstallKeyFilter(QLineEdit* edit, KeyFilter filter) {
    // Comparing function pointers turns on the single-decimal-point rule for DecimalKey only. The
    // validator is a child of the edit and is deleted with it.
    edit->setValidator(new KeyFilterValidator(filter, filter == DecimalKey, edit));
}

} // namespace medvale::ui
