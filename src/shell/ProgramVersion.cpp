/*
 * Builds the version text from the MEDVALE_VERSION_* macros, e.g. major 2, minor 1 and patch 5
 * give "Version : 2.15".
 */
#include "shell/ProgramVersion.h"

namespace medvale::shell {

QString ProgramVersionText() {
    return QString("Version : %1.%2%3")
        .arg(MEDVALE_VERSION_MAJOR)
        .arg(MEDVALE_VERSION_MINOR)
        .arg(MEDVALE_VERSION_PATCH);
}

} // namespace medvale::shell
