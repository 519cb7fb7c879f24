/*
 * Chooses which Messages the program uses: the dialog-based one unless a replacement has been set.
 */
#include "ui/Messages.h"

#include "ui/DialogMessages.h"

namespace medvale::ui {

namespace {

Messages* replacement = nullptr;

} // namespace

Messages& CurrentMessages() {
    static DialogMessages dialogs;
    return replacement != nullptr ? *replacement : dialogs;
}

Messages* SetCurrentMessages(Messages* messages) {
    Messages* previous = replacement;
    // The old pointer is returned so a caller can restore it; passing null goes back to the
    // dialogs.
    replacement = messages;
    return previous;
}

} // namespace medvale::ui
