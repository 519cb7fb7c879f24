/*
 * Base behaviour of all screens: opening and hand-off work run through the guarded database call,
 * and a closing screen takes its child window with it. Each screen hears every focus change in the
 * application and installs itself as event filter on the widgets of its own that get the focus.
 * That is how it learns which field Enter was pressed in. keyPressEvent acts on that field only
 * when the key reached the screen unhandled and the focus is still in the field.
 */
#include "ui/Screen.h"
#include "ui/EnterKey.h"

#include "ui/ScreenRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace medvale::ui {

namespace {

// The keypad modifier is masked out, so Enter on the numeric keypad counts as plain Enter, while
// Shift or Ctrl with Enter does not.
bool IsPlainEnter(const QKeyEvent* event) {
    return IsEnterKey(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEntryField(const QObject* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QCheckBox*>(widget) != nullptr ||
           qobject_cast<const QRadioButton*>(widget) != nullptr;
}

} // namespace

Screen::Screen(const QString& name, const ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context) {
    setObjectName(name);
    // Every screen is told of every focus change in the application; focusChanged ignores those
    // outside the screen.
    connect(qApp, &QApplication::focusChanged, this, &Screen::focusChanged);
}

void Screen::openScreen() {
    runGuarded([this] { load(); }, AfterReconnect::RunAgain);
}

void Screen::acceptHandOff(const HandOff& values) {
    runGuarded([this, &values] { loadHandOff(values); }, AfterReconnect::RunAgain);
}

void Screen::loadHandOff(const HandOff&) {
    // Reached only when a screen that does not override this is handed values; the logic_error
    // names the screen.
    throw std::logic_error(objectName().toStdString() + " takes no hand-off");
}

bool Screen::runGuarded(const std::function<void()>& work, AfterReconnect afterReconnect) {
    return RunGuarded(session(), work, afterReconnect);
}

Screen* Screen::handTo(const QString& screenName, const HandOff& values) {
    return screens().handOff(screenName, values);
}

void Screen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->close();
}

void Screen::setMainFrame(QWidget* frame) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
}

// Remembers which entry field Enter was pressed in; keyPressEvent sees the key only if no widget on
// the way took it.
bool Screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsPlainEnter(static_cast<QKeyEvent*>(event)))
        enterField_ = qobject_cast<QWidget*>(watched);
    return QWidget::eventFilter(watched, event);
}

void Screen::keyPressEvent(QKeyEvent* event) {
    QWidget* field = enterField_;
    // Cleared at once so a field remembered for an earlier Enter cannot act on a later key. If the
    // focus has left the field, the field's own Enter handling moved it, and the screen does not
    // move it again.
    enterField_ = nullptr;
    if (!IsPlainEnter(event) || field == nullptr || field != QApplication::focusWidget()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(field))
        button->click();
    else if (IsEntryField(field))
        focusNextChild();
    else
        QWidget::keyPressEvent(event);
}

// Watches every widget of this screen that takes the focus (for Enter), and colours a focused line
// edit.
void Screen::focusChanged(QWidget* old, QWidget* now) {
    // The saved palette goes back before another field is coloured; the QPointer is null if the
    // edit was deleted meanwhile.
    if (old != nullptr && old == colouredField_) {
        colouredField_->setPalette(colouredFieldPalette_);
        colouredField_ = nullptr;
    }
    if (now == nullptr || !isAncestorOf(now))
        return;
    now->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(now)) {
        colouredField_ = edit;
        colouredFieldPalette_ = edit->palette();
        QPalette yellow = colouredFieldPalette_;
        yellow.setColor(QPalette::Base, FocusColour);
        edit->setPalette(yellow);
        edit->selectAll();
    }
}

} // namespace medvale::ui
