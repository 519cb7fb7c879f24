/*
 * Transaction tracks nesting on its Session: only the outermost one sends BEGIN and COMMIT or
 * ROLLBACK, while an inner one left without commit makes the whole transaction rollback-only.
 * Before COMMIT, commit reads the transaction's id so that a lost answer can be settled later.
 * RunSave reruns a whole save on conflict.
 */
#include "core/Transaction.h"

#include "core/Session.h"

namespace medvale {

Transaction::Transaction(Session& session)
    : session_(session)
    , outermost_(session.transactionDepth_ == 0) {
    if (outermost_) {
        ++session_.writesBegun_;
        session_.Execute(session_.dialect().beginTransaction());
        session_.rollbackOnly_ = false;
    }
    // The depth is raised only after BEGIN succeeded. A constructor that throws runs no
    // destructor, so raising it earlier would leave the depth stuck above zero.
    ++session_.transactionDepth_;
}

Transaction::~Transaction() {
    if (done_)
        return;
    if (session_.transactionDepth_ > 0)
        --session_.transactionDepth_;
    if (!outermost_) {
        session_.rollbackOnly_ = true;
        return;
    }
    try {
        if (session_.isOpen())
            session_.Execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // The connection went away: the server has rolled the transaction back already.
    }
    session_.rollbackOnly_ = false;
}

void Transaction::relaxDurability() {
    relaxed_ = outermost_;
}

void Transaction::commit() {
    if (done_)
        return;
    if (!outermost_) {
        --session_.transactionDepth_;
        done_ = true;
        return;
    }
    if (session_.rollbackOnly_)
        throw DatabaseError(DatabaseError::Kind::Statement,
                            "The save was not completed: part of it failed, so nothing was written.");
    // The transaction's id, so that a COMMIT whose answer is lost with the connection can be settled
    // once the connection is back.
    std::optional<qint64> id;
    if (const QString preparation = session_.dialect().commitPreparation(relaxed_); !preparation.isEmpty()) {
        QSqlQuery current = session_.Execute(preparation);
        if (current.next())
            id = current.value(0).toLongLong();
    }
    try {
        session_.Execute("COMMIT");
    } catch (const DatabaseError& error) {
        if (error.connectionLost() && id)
            session_.noteCommitInDoubt(*id);
        throw;
    }
    // The depth is lowered only after COMMIT succeeded. If COMMIT throws, done_ stays false, so
    // the destructor lowers the depth and tries ROLLBACK.
    --session_.transactionDepth_;
    done_ = true;
}

} // namespace medvale

namespace medvale {

void RunSave(Session& session, const std::function<void()>& save, int attempts) {
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(session);
            save();
            transaction.commit();
            return;
        } catch (const DatabaseError& error) {
            // A save nested in an outer transaction is not retried here. Its abandoned Transaction
            // has already made the outer one rollback-only, so only the outer save can run again.
            if (!error.conflict() || attempt >= attempts || session.inTransaction())
                throw;
        }
    }
}

} // namespace medvale
