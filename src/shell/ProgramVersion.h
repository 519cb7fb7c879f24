#pragma once

#include <QString>

namespace medvale::shell {

// "Version : " + major + "." + minor + revision, with no separator between minor and revision.
QString ProgramVersionText();

} // namespace medvale::shell
