/*
 * Checks both implementations of the message interface. DialogMessages shows real QMessageBoxes,
 * which the first test inspects and closes with Enter from a zero-delay timer that fires once the
 * modal loop is running. ScriptedMessages is the test double: constructing it makes it the current
 * messages object, its answer queue supplies the replies to questions, and it records every
 * message shown. When it goes out of scope, ui::CurrentMessages returns to the dialog
 * implementation. The double reports a nonfatal test failure for a question with no scripted
 * answer and for an answer left unused.
 */
#include "support/ScriptedMessages.h"
#include "ui/DialogMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest-spi.h>

namespace medvale::test {
namespace {

// What a message box showed before Enter closed it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // NoButton: the only button
};

// One message kind: show calls it and returns its answer, and enterAnswers is the answer Enter
// should give by picking the default button.
struct BoxCase {
    const char* name;
    std::function<bool(ui::Messages&)> show;
    SeenBox expected;
    bool enterAnswers;
};

TEST(DialogMessages, AreRealMessageBoxesWithTitleTextIconAndDefault) {
    // Enter answers Yes for a plain question but No before deleting, because each of those boxes
    // makes a different button the default.
    const BoxCase cases[] = {
        {"Stop",
         [](ui::Messages& m) {
             m.stop("User Rights", "Permission not granted.");
             return false;
         },
         {"User Rights", "Permission not granted.", QMessageBox::Critical, QMessageBox::Ok,
          QMessageBox::NoButton},
         false},
        {"Information",
         [](ui::Messages& m) {
             m.inform("Saved", "Record saved.");
             return false;
         },
         {"Saved", "Record saved.", QMessageBox::Information, QMessageBox::Ok, QMessageBox::NoButton},
         false},
        {"Question",
         [](ui::Messages& m) { return m.ask("Print", "Print the receipt?"); },
         {"Print", "Print the receipt?", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
          QMessageBox::Yes},
         true},
        {"BeforeDeleting",
         [](ui::Messages& m) { return m.askBeforeDeleting("Delete", "Delete this record?"); },
         {"Delete", "Delete this record?", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
          QMessageBox::No},
         false},
    };
    ui::DialogMessages dialogs;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        // Queued before show is called, this runs inside the modal box's own event loop; the
        // ASSERT there only leaves the lambda.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Reads the default button back as a standard button so it can be compared with the
            // expected one.
            seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                    box->standardButton(box->defaultButton())};
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Blocks until the timer's Enter closes the box; seen is filled in by then.
        const bool answer = c.show(dialogs);
        EXPECT_EQ(seen.title, c.expected.title);
        EXPECT_EQ(seen.text, c.expected.text);
        EXPECT_EQ(seen.icon, c.expected.icon);
        EXPECT_EQ(seen.buttons, c.expected.buttons);
        EXPECT_EQ(seen.defaultButton, c.expected.defaultButton);
        EXPECT_EQ(answer, c.enterAnswers);
    }
}

TEST(ScriptedMessagesDouble, StandsInForTheDialogsAndAnswersFromItsQueue) {
    {
        ScriptedMessages messages;
        // Answers are used in order and only by questions: ask takes true, stop takes none, and
        // askBeforeDeleting takes false.
        messages.answer({true, false});
        EXPECT_EQ(&ui::CurrentMessages(), &messages);
        EXPECT_TRUE(ui::CurrentMessages().ask("Print", "Print the receipt?"));
        ui::CurrentMessages().stop("Error", "broken");
        EXPECT_FALSE(ui::CurrentMessages().askBeforeDeleting("Delete", "Delete this record?"));
        ASSERT_EQ(messages.shown().size(), 3u);
        // Indexes follow the order shown, and the delete question is recorded as preselecting No.
        EXPECT_EQ(messages.shown()[2].preselected, ui::DefaultAnswer::No);
        EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Stop);
    }
    // Once the double is destroyed, the current messages object is a DialogMessages again.
    EXPECT_NE(dynamic_cast<ui::DialogMessages*>(&ui::CurrentMessages()), nullptr);
}

TEST(ScriptedMessagesDouble, FailsOnAnUnscriptedQuestionOrAnUnusedAnswer) {
    // With nothing scripted, the question answers false and the double reports the unexpected
    // question.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            EXPECT_FALSE(ui::CurrentMessages().ask("Delete", "Delete this record?"));
        },
        "Unexpected question");
    // An answer still queued when the double is destroyed is reported as never asked for.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            messages.answer({true});
        },
        "never asked for");
}

} // namespace
} // namespace medvale::test
