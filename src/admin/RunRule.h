#pragma once

#include "admin/RuleRefusal.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <functional>
#include <optional>

namespace medvale::admin {

// Runs a service's action for a screen: database failures get the standard handling, a refusal of
// the service's rules is shown with the stop icon and its field handed to `focus`. True when the
// action ran to its end.
template <typename Field>
bool RunRule(Session& session, const std::function<void()>& action, const std::function<void(Field)>& focus) {
    std::optional<RuleRefusal<Field>> refusal;
    const bool ran = ui::RunGuarded(session, [&] {
        try {
            action();
        } catch (const RuleRefusal<Field>& refused) {
            refusal = refused;
        }
    });
    if (!refusal)
        return ran;
    ui::CurrentMessages().stop(refusal->title(), refusal->text());
    focus(refusal->field());
    return false;
}

} // namespace medvale::admin
