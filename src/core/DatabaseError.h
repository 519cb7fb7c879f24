#pragma once

#include <QString>
#include <stdexcept>

namespace medvale {

// A failed database call. `connectionLost()` tells the caller that the session should be recovered
// (RecoverConnection) before the action is repeated; any other failure is shown to the user.
class DatabaseError : public std::runtime_error {
public:
    enum class Kind { ConnectionLost, Statement, Conflict };

    DatabaseError(Kind kind, const QString& description, const QString& nativeCode = {})
        : std::runtime_error(description.toStdString())
        , kind_(kind)
        , description_(description)
        , nativeCode_(nativeCode) {}

    Kind kind() const { return kind_; }
    bool connectionLost() const { return kind_ == Kind::ConnectionLost; }
    // A unique or lock conflict with another workstation: the whole save may run again.
    bool conflict() const { return kind_ == Kind::Conflict; }
    const QString& description() const { return description_; }
    const QString& nativeCode() const { return nativeCode_; }

private:
    Kind kind_;
    QString description_;
    QString nativeCode_;
};

} // namespace medvale
