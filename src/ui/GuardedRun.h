#pragma once

#include <functional>

namespace medvale {
class Session;
}

namespace medvale::ui {

// What database work does after its lost connection has been recovered.
enum class AfterReconnect {
    End,          // the work ends and the user repeats the action; work that had begun to write is
                  // reported as a save that did not happen
    RunAgain,     // the work runs once more from its beginning (opening a screen, loading a document)
    ReportSave,   // a save: the work ends and the user is told that nothing was saved
    ReportDelete, // a deletion: the work ends and the user is told that nothing was deleted
};

// Runs database work with the standard handling of a failed database call:
// - a lost connection is recovered (RecoverConnection), then the work ends or runs once more; a save
//   or deletion that ended is reported, never dropped in silence, and one whose COMMIT was sent
//   as the connection dropped is first settled with the database and reported as done if it was;
// - any other failure shows its description under the title "Error" with the stop icon, and the work
//   ends.
// A failure of the recovery itself, or of the repeated run, is shown the same way, so the work never
// loops on a server that stays away. True when the work ran to its end.
bool RunGuarded(Session& session, const std::function<void()>& work,
                AfterReconnect afterReconnect = AfterReconnect::End);

} // namespace medvale::ui
