#pragma once

#include "ui/Messages.h"

namespace medvale::ui {

// Messages as modal message boxes over the active window, with their title, text and icon, so
// screen readers and desktop automation see what a person sees.
class DialogMessages final : public Messages {
private:
    void display(const QString& title, const QString& text, MessageIcon icon) override;
    bool question(const QString& title, const QString& text, DefaultAnswer preselected) override;
};

} // namespace medvale::ui
