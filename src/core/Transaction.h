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

private:
    Session& session_;
    bool outermost_;
    bool done_ = false;
};

} // namespace medvale
