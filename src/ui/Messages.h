#pragma once

#include "core/Outcome.h"

#include <QString>

namespace medvale::ui {

// The answer a Yes/No question preselects; before a deletion it is No.
enum class DefaultAnswer { Yes, No };

// The only way the program shows a message or asks a question. Screens reach it through
// CurrentMessages(), which tests point at a scripted double.
class Messages {
public:
    virtual ~Messages() = default;

    void show(const QString& title, const QString& text, MessageIcon icon) { display(title, text, icon); }
    void stop(const QString& title, const QString& text) { display(title, text, MessageIcon::Stop); }
    void inform(const QString& title, const QString& text) { display(title, text, MessageIcon::Information); }
    // A Yes/No question; true when the answer is Yes.
    bool ask(const QString& title, const QString& text) { return question(title, text, DefaultAnswer::Yes); }
    // The question before a deletion: No is preselected, so a hasty Enter keeps the data.
    bool askBeforeDeleting(const QString& title, const QString& text) {
        return question(title, text, DefaultAnswer::No);
    }

private:
    virtual void display(const QString& title, const QString& text, MessageIcon icon) = 0;
    virtual bool question(const QString& title, const QString& text, DefaultAnswer preselected) = 0;
};

// The messages every screen and helper uses: real message boxes unless something else is in place.
Messages& CurrentMessages();
// Puts `messages` in place (nullptr: the message boxes again) and returns what was in place before.
Messages* SetCurrentMessages(Messages* messages);

} // namespace medvale::ui
