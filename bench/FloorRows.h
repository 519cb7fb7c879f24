#pragma once

#include "VolumeData.h"

#include <memory>

namespace medvale::bench {

// The floor of a visit's save: the rows a save writes (the patient, the visit, its two account rows,
// and with the desk's work lines the TempAcc rows of Clear and the fee), written by plain prepared
// INSERTs in one transaction. MR numbers are `prefix` and a count, so several processes may write
// floors at once.
class FloorRows {
public:
    FloorRows(Session& session, const QString& prefix);
    ~FloorRows();
    FloorRows(const FloorRows&) = delete;
    FloorRows& operator=(const FloorRows&) = delete;

    void save(bool withWorkLines);

private:
    Session& session_;
    QString prefix_;
    std::unique_ptr<PlainStatement> clearLines_, line_, patient_, visit_, account_;
    int count_ = 0;
};

} // namespace medvale::bench
