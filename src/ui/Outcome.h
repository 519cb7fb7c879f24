#pragma once

#include "core/Commands.h"
#include "ui/Messages.h"

#include <QString>
#include <functional>

namespace medvale::ui {

// A message a service hands its screen to show.
struct Notice {
    MessageIcon icon = MessageIcon::Stop;
    QString title;
    QString text;
};

// How a save or a delete of a service ended. A refusal names the message and the field
// that takes the focus (the field's caption key, empty for none); nothing was written.
struct Outcome {
    enum class Result { Done, Refused, Declined };
    Result result = Result::Done;
    Notice notice{};
    QString focus{};

    bool done() const { return result == Result::Done; }
    static Outcome Refused(Notice notice, QString focus = {}) {
        return {Result::Refused, std::move(notice), std::move(focus)};
    }
    // The user answered No.
    static Outcome Declined() { return {Result::Declined, {}, {}}; }
    // The user lacks the right of the action.
    static Outcome NotPermitted() {
        const Refusal& refusal = refusals::PermissionNotGranted;
        return Refused({MessageIcon::Stop, refusal.title, refusal.text});
    }
};

// Puts a Yes/No question to the user, No preselected; true when the answer is Yes. The screen asks
// through the message boxes, a test answers from a script.
using Ask = std::function<bool(const QString& title, const QString& text)>;

} // namespace medvale::ui
