#pragma once

#include <QDate>
#include <QDateTime>

namespace medvale {

// The time source of a session. Screens and services ask the session's clock, never the system
// directly, so tests can set the date (month ends, a new day for the daily maintenance).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace medvale
