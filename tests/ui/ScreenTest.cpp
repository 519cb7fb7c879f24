/*
 * Tests the screen registry and the behaviour every screen shares, using FormScreen, a small form
 * inside a QMdiArea work area. The fixture registers two factories by name, and the one for
 * frmForm counts constructions in `made`, so a test can tell a reopened screen from a new one.
 * FormScreen counts its own load calls and Save clicks. Tests that press keys or move focus call
 * showWorkArea first, because focus only behaves as on a desktop in an active window.
 */
#include "core/Session.h"
#include "support/ScreenChecks.h"
#include "support/ScriptedMessages.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace medvale::test {
namespace {

// A form with captioned fields. Enter in Text3 jumps back to Text1, as a screen's own Enter
// handling may.
class FormScreen : public ui::Screen {
public:
    // The fields get object names so that field<> can find them, and the frame is handed over as
    // the main frame once its rows are in place.
    explicit FormScreen(const ui::ScreenContext& context, const QString& name = "frmForm")
        : Screen(name, context)
        , frame(new QWidget) {
        frame->setFixedSize(400, 300);
        auto* form = new QFormLayout(frame);
        // The Enter test expects focus to move in this row order: Text1, Text2, Combo1, Text3.
        for (const QString fieldName : {"Text1", "Text2", "Combo1", "Text3"}) {
            QWidget* input = fieldName.startsWith("Combo") ? static_cast<QWidget*>(new QComboBox)
                                                           : static_cast<QWidget*>(new QLineEdit);
            input->setObjectName(fieldName);
            // InputsCarryTheirCaptions expects these captions as the inputs' accessible names, for
            // example "Caption of Text2:".
            form->addRow(QString("Caption of %1:").arg(fieldName), input);
        }
        save = new QPushButton("Save");
        form->addRow(save);
        setMainFrame(frame);
        // Text3 moves focus back to Text1 by itself, so the Enter test can check that the screen
        // does not move focus a second time.
        connect(field<QLineEdit>("Text3"), &QLineEdit::returnPressed, this,
                [this] { field<QLineEdit>("Text1")->setFocus(); });
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
    }

    // findChild searches every descendant; it gives null when the name is absent or the type
    // differs, as with field<QLineEdit>("Combo1").
    template <typename Field> Field* field(const QString& name) const { return findChild<Field*>(name); }

    QWidget* frame;
    QPushButton* save;
    int saves = 0;
    int loads = 0;

protected:
    // Counted so that tests can check a screen is loaded once when it opens and not again when it
    // is brought back.
    void load() override { ++loads; }
};

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        // Only frmForm is counted; frmOther is there to take the front in
        // OpeningAgainBringsTheOpenScreenToTheFront.
        screens.add("frmForm", [this](const ui::ScreenContext& context) {
            ++made;
            return new FormScreen(context);
        });
        screens.add("frmOther",
                    [](const ui::ScreenContext& context) { return new FormScreen(context, "frmOther"); });
    }

    // Shows the work area as the active window, so focus and keys behave as on a desktop.
    void showWorkArea() {
        workArea.resize(1000, 700);
        workArea.show();
        workArea.activateWindow();
        // A failed wait ends only this helper with a fatal failure; the calling test keeps
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workArea));
    }

    // Members are built in declaration order: the folder before the session that uses its path,
    // and the work area and session before the registry that takes both.
    QTemporaryDir folder;
    Session session{"WS-1", BaseFolder(folder.path())};
    ScriptedMessages messages;
    QMdiArea workArea;
    ui::ScreenRegistry screens{workArea, session};
    int made = 0;
};

TEST_F(ScreenTest, OpeningAgainBringsTheOpenScreenToTheFront) {
    auto* form = static_cast<FormScreen*>(screens.open("frmForm"));
    screens.open("frmOther");
    EXPECT_EQ(workArea.activeSubWindow()->widget()->objectName(), "frmOther");
    // The screen's parent widget is its QMdiSubWindow, so minimizing it leaves the screen out of
    // sight for the reopen to bring back.
    form->parentWidget()->showMinimized();

    EXPECT_EQ(screens.open("frmForm"), form);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(workArea.subWindowList().size(), 2);
    EXPECT_EQ(workArea.activeSubWindow()->widget(), form);
    EXPECT_FALSE(form->parentWidget()->isMinimized());
}

// The loop opens a new screen on each pass, so `made` reaches 3: two screens in the loop and then
// `again`.
TEST_F(ScreenTest, ClosedScreenOpensAfresh) {
    // Closed by its own "Close" button, then by its child window's.
    const std::function<void(FormScreen*)> closers[] = {[](FormScreen* form) { form->close(); },
                                                        [](FormScreen* form) {
                                                            form->parentWidget()->close();
                                                        }};
    for (const auto& close : closers) {
        auto* form = static_cast<FormScreen*>(screens.open("frmForm"));
        QPointer<QMdiSubWindow> window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        close(form);
        // Right after closing, the registry no longer knows the screen, even though its window is
        // only deleted later.
        EXPECT_EQ(screens.find("frmForm"), nullptr);
        // Runs the pending deleteLater requests, after which the QPointer turns null if the
        // sub-window was deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(workArea.subWindowList().isEmpty());
    }
    auto* again = static_cast<FormScreen*>(screens.open("frmForm"));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(again->loads, 1);
}

TEST_F(ScreenTest, UnknownScreenNameIsRefused) {
    EXPECT_FALSE(screens.has("frmNothing"));
    EXPECT_THROW(screens.open("frmNothing"), std::out_of_range);
}

TEST_F(ScreenTest, EnterMovesToTheNextFieldUnlessTheFieldMovedTheFocusItself) {
    showWorkArea();
    auto* form = static_cast<FormScreen*>(screens.open("frmForm"));
    form->field<QLineEdit>("Text1")->setFocus();

    // The fourth Enter goes from Text3 to Text1 through Text3's own handler; the screen must not
    // then move on to Text2.
    const char* expected[] = {"Text2", "Combo1", "Text3", "Text1"};
    for (const char* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    // The keypad Enter key is expected to act like Return: from Text1 it moves to Text2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Text2");

    form->save->setFocus();
    // Return on a focused button clicks it rather than moving focus.
    QTest::keyClick(form->save, Qt::Key_Return);
    EXPECT_EQ(form->saves, 1);
}

TEST_F(ScreenTest, FocusedLineEditSelectsItsTextAndTurnsLightYellow) {
    showWorkArea();
    auto* form = static_cast<FormScreen*>(screens.open("frmForm"));
    auto* text1 = form->field<QLineEdit>("Text1");
    auto* text2 = form->field<QLineEdit>("Text2");
    text2->setFocus();
    // Text2 has focus at this point, so this records Text1's unfocused base colour, which must
    // come back when focus leaves.
    const QColor white = text1->palette().color(QPalette::Base);
    text1->setText("202612-00001");

    text1->setFocus();
    EXPECT_EQ(text1->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(text1->selectedText(), "202612-00001");

    text2->setFocus();
    EXPECT_EQ(text1->palette().color(QPalette::Base), white);
    EXPECT_EQ(text2->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
}

TEST_F(ScreenTest, MainFrameIsCentredHorizontally) {
    ui::ScreenContext context{session, screens};
    FormScreen form(context);
    // The frame keeps its fixed width of 400 in a 1000-wide screen, so centring puts it at (1000 -
    // 400) / 2 = 300.
    form.resize(1000, 600);
    form.show();
    EXPECT_EQ(form.frame->width(), 400);
    EXPECT_EQ(form.frame->x(), 300);
}

TEST_F(ScreenTest, InputsCarryTheirCaptions) {
    ui::ScreenContext context{session, screens};
    FormScreen form(context);
    EXPECT_EQ(UncaptionedInputs(form), QStringList());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.field<QLineEdit>("Text2"))->text(QAccessible::Name),
              "Caption of Text2:");

    // Parented to the frame but not added to the form layout, so no caption label belongs to it.
    auto* bare = new QLineEdit(form.frame);
    bare->setObjectName("Text9");
    EXPECT_EQ(UncaptionedInputs(form), QStringList{"Text9"});
}

} // namespace
} // namespace medvale::test
