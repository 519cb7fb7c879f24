#pragma once

#include "support/DatabaseTest.h"
#include "support/ScriptedMessages.h"
#include "ui/ScreenRegistry.h"

#include <QMdiArea>
#include <memory>

namespace medvale::test {

// A database test with a work area, its screen registry and scripted messages.
class UiDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screens_ = std::make_unique<ui::ScreenRegistry>(workArea_, session());
    }

    ui::ScreenRegistry& screens() { return *screens_; }
    ScriptedMessages& messages() { return messages_; }

    // Kills the session's connection the way a restarted server would: on PostgreSQL another
    // session ends its server process, on SQLite the connection is closed under it.
    void loseConnection() {
        if (backend() == Backend::Postgres) {
            QSqlQuery pid = session().Execute("SELECT pg_backend_pid()");
            ASSERT_TRUE(pid.next());
            openWorkstation("WS-2")->Execute("SELECT pg_terminate_backend(?)", {pid.value(0)});
        } else {
            session().database().close();
        }
    }

private:
    ScriptedMessages messages_;
    QMdiArea workArea_;
    std::unique_ptr<ui::ScreenRegistry> screens_;
};

} // namespace medvale::test
