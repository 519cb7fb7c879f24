#pragma once

#include "ui/GuardedRun.h"
#include "ui/ScreenContext.h"

#include <QPalette>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;

namespace medvale::ui {

// Named values one screen hands to another: one number, or several such as an MR number and a
// token ({{"PRNo", prNo}, {"RNDT", token}}).
using HandOff = QVariantMap;

// Base of every screen: a child window of the main window's work area, opened through the
// ScreenRegistry by its objectName. It gives every screen the same behaviour:
// - Enter in an entry field (line edit, combo box, spin or date box, check box, option button) moves
//   to the next field, unless the field's own Enter handling moved the focus already; Enter on a
//   focused push button presses it;
// - a focused line edit selects its whole text and turns light yellow (RGB FFFF80), and gets its
//   colour back when it loses the focus;
// - the main frame (setMainFrame) is centred horizontally;
// - database work runs through runGuarded, the standard handling of a failed database call.
// Every input carries its caption as its accessible name: give it a QLabel buddy next to it, or
// setAccessibleName where the caption is not a label.
class Screen : public QWidget {
    Q_OBJECT
public:
    static inline const QColor FocusColour{0xFF, 0xFF, 0x80};

    // `name` is the screen's own name (frmPatient), its objectName.
    Screen(const QString& name, const ScreenContext& context, QWidget* parent = nullptr);

    Session& session() const { return context_.session; }
    ScreenRegistry& screens() const { return context_.screens; }

    // Most screens open maximised in the work area.
    bool opensMaximized() const { return opensMaximized_; }

    // Called by the registry: runs load(), once more after a lost connection was recovered.
    void openScreen();
    // Called by the registry: runs loadHandOff(values), once more after a lost connection was
    // recovered.
    void acceptHandOff(const HandOff& values);

protected:
    // The screen's opening work: fill lists, draw the proposed numbers, clear the fields.
    virtual void load() {}
    // Loads what another screen handed over, as Enter in the number field would. Screens that are
    // handed values implement it; the others are never handed any.
    virtual void loadHandOff(const HandOff& values);

    bool runGuarded(const std::function<void()>& work, AfterReconnect afterReconnect = AfterReconnect::End);
    // Opens another screen through the registry (or brings it to the front) and hands it the values.
    Screen* handTo(const QString& screenName, const HandOff& values);

    void setMainFrame(QWidget* frame);
    void setOpensMaximized(bool maximized) { opensMaximized_ = maximized; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the screen (its "Close" button calls close()) closes its child window as well. A screen
    // that may refuse to close overrides this and calls it once it agrees.
    void closeEvent(QCloseEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);

    ScreenContext context_;
    bool opensMaximized_ = true;
    QPointer<QWidget> enterField_;
    QPointer<QLineEdit> colouredField_;
    QPalette colouredFieldPalette_;
};

} // namespace medvale::ui
