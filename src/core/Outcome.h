#pragma once

#include "core/Commands.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace medvale {

// How a message looks: failures and refusals stop, completions inform, questions ask.
enum class MessageIcon { Stop, Information, Question };

// A message a service hands its screen to show.
struct Notice {
    MessageIcon icon = MessageIcon::Stop;
    QString title;
    QString text;
};

// The field of a service whose refusals name none.
enum class NoField { None };

// How an action of a service ended, whatever its field and value.
enum class OutcomeResult { Done, Refused, Declined };

// How an action of a service ended: done (with the value it produced, where it produces one),
// refused with a message and the field that takes the focus (nothing was written), declined by the
// user's No, or not permitted by the user's rights. The one way a service says no.
template <typename Field = NoField, typename Value = std::monostate> struct Outcome {
    using Result = OutcomeResult;
    Result result = Result::Done;
    Notice notice{};
    std::optional<Field> focus{};
    Value value{};

    bool done() const { return result == Result::Done; }
    bool refused() const { return result == Result::Refused; }

    static Outcome Done(Value value = {}) { return {Result::Done, {}, {}, std::move(value)}; }
    static Outcome Refused(Notice notice, std::optional<Field> focus = std::nullopt) {
        return {Result::Refused, std::move(notice), focus, {}};
    }
    // A refusal with the stop icon.
    static Outcome Stop(QString title, QString text, std::optional<Field> focus = std::nullopt) {
        return Refused({MessageIcon::Stop, std::move(title), std::move(text)}, focus);
    }
    // The user answered No.
    static Outcome Declined() { return {Result::Declined, {}, {}, {}}; }
    // The user lacks the right of the action.
    static Outcome NotPermitted() {
        const Refusal& refusal = refusals::PermissionNotGranted;
        return Stop(refusal.title, refusal.text);
    }
};

// Puts a Yes/No question to the user, No preselected; true when the answer is Yes. The screen asks
// through the message boxes, a test answers from a script.
using Ask = std::function<bool(const QString& title, const QString& text)>;

} // namespace medvale
