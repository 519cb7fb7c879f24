#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

#include <QByteArray>

namespace medvale::admin {

// The clinic's logo: kept whole in Info row 1 (Picture, with its length in FileLength) and exported
// to the workstation's "Kestra/Vantora.jpg" for the login screen and the reports.
class ClinicLogo {
public:
    explicit ClinicLogo(Session& session)
        : session_(session) {}

    // The stored picture; empty when there is none.
    QByteArray picture() const;
    // "Browse for logo...": stores the chosen file's bytes as the logo (Info row 1 is added when it
    // is missing) and writes the stored bytes to "Kestra/Vantora.jpg". An empty file changes nothing
    // and gives an empty picture; otherwise done with the stored picture. Needs S12.rA. Refused
    // (title "Error") when the file cannot be read.
    Outcome<NoField, QByteArray> store(const QString& path);

private:
    Session& session_;
};

} // namespace medvale::admin
