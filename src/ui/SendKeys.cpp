/*
 * Types a string into the focused widget key by key, sending press and release events
 * synchronously.
 */
#include "ui/SendKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace medvale::ui {

namespace {

const QString TabToken = "{tab}";

void Type(int key, const QString& text) {
    // The focus is looked up for every key, so after a Tab the following characters reach the next
    // field; with no focused widget the key is dropped.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

void SendKeys(const QString& keys) {
    for (qsizetype at = 0; at < keys.size();) {
        if (keys[at] == '\t' || keys.mid(at, TabToken.size()).compare(TabToken, Qt::CaseInsensitive) == 0) {
            Type(Qt::Key_Tab, "\t");
            at += keys[at] == '\t' ? 1 : TabToken.size();
        } else {
            const QChar character = keys[at];
            // The upper-case code matches Qt's key codes for letters: 'a' gives Qt::Key_A with the
            // text "a".
            Type(character.toUpper().unicode(), QString(character));
            ++at;
        }
    }
}

} // namespace medvale::ui
