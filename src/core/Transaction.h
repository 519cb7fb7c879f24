#pragma once

namespace medvale {

class Session;

// One document save: begins a writing transaction, and rolls it back unless `commit()` was called.
// A transaction opened while another is running joins it; if the inner one is left without commit,
// the outer one can no longer commit, so a half-done save is never written.
class Transaction {
public:
    explicit Transaction(Session& session);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // For rows the next user action rewrites anyway (the work rows that autosave a form): the commit
    // need not wait for the disk. A crash may lose such a transaction whole, never half of it, and
    // a durable commit after it flushes it first. Only the outermost transaction relaxes; one that
    // joins a save leaves the save durable.
    void relaxDurability();

private:
    Session& session_;
    bool outermost_;
    bool relaxed_ = false;
    bool done_ = false;
};

} // namespace medvale

#include <functional>

namespace medvale {

// Runs one document save in its own transaction. When the database reports a conflict with another
// workstation (a number taken meanwhile, a busy database), the whole save runs again, up to
// `attempts` times; any other failure rolls back and reaches the caller.
void RunSave(Session& session, const std::function<void()>& save, int attempts = 5);

} // namespace medvale
