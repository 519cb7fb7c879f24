#pragma once

#include <QtGlobal>

#include <array>

#include <QString>

namespace medvale {

class Session;

// The nineteen flags of a rights section, in the column order of UsrRight.
enum class Flag { Rvw, RSav, REDT, Rdlt, RRPt, rA, RB, RC, RD, RE, RF, Rg, Rh, RI, RJ, RK, RL, RM, RN };
inline constexpr int FlagCount = 19;
inline constexpr int SectionCount = 12;

// One right, written section and flag, as S7.RE.
struct Right {
    int section;
    Flag flag;
    constexpr bool operator==(const Right&) const = default;
};
constexpr Right S(int section, Flag flag) {
    return {section, flag};
}

QString FlagColumn(Flag flag);
// "S7.RE"
QString RightName(Right right);

// A user's rights: twelve sections of nineteen flags.
class RightsMatrix {
public:
    bool has(Right right) const;
    void set(Right right, bool granted);
    static RightsMatrix all();

private:
    std::array<std::array<bool, FlagCount>, SectionCount> flags_{};
};

// Loads a user's rights from UsrRight. A user without any rows has no rights; a user with some of
// the twelve sections missing cannot be read (DatabaseError), as such rows were not made here.
RightsMatrix UserRights(Session& session, qint64 userId);

} // namespace medvale
