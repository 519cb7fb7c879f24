#include "database/NewDatabase.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

// Shared main of the test binaries: a real QApplication (offscreen when there is no display), so
// screen tests can create widgets. Every test database starts as a new database with the whole
// schema; the template is rebuilt whenever the schema's fingerprint changes.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    medvale::test::SetDatabaseTemplate(
        {"schema_" + medvale::schema::SchemaFingerprint(), medvale::schema::CreateNewDatabase});
    return RUN_ALL_TESTS();
}
