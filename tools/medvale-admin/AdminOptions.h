#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace medvale::admin {

// The command line of medvale-admin.
struct AdminOptions {
    QString command;
    QStringList arguments;
    QString server = "LOCAL";
    QString mode = "Client";
    QString database;
    QString baseFolder;
    QString passwordFile;
    bool unverified = false;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program's name; the error text when they make no sense.
std::optional<AdminOptions> ParseAdminOptions(const QStringList& arguments, QString& error);

extern const char* const AdminUsage;

} // namespace medvale::admin
