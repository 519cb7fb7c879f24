/*
 * Ties a kept prepared statement to one reader: construction marks it in use, and finishing
 * releases it.
 */
#include "core/Rows.h"

namespace medvale {

Rows::Rows(std::shared_ptr<PreparedStatement> statement)
    : statement_(std::move(statement)) {
    statement_->inUse = true;
}

Rows::~Rows() {
    finish();
}

Rows& Rows::operator=(Rows&& other) noexcept {
    if (this != &other) {
        // Releases the statement held so far before taking over the other's.
        finish();
        statement_ = std::move(other.statement_);
    }
    return *this;
}

void Rows::finish() {
    if (!statement_)
        return;
    statement_->query.finish();
    statement_->inUse = false;
    statement_.reset();
}

} // namespace medvale
