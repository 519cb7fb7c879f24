/*
 * Runs LocalFiles for the workstation "reception-pc" over a fresh temporary base folder. The tests
 * check that ensureFolders creates the folders and first-start files, how each reader interprets a
 * file's text, and that each write replaces what was there. linesOf reads a file back as its
 * non-empty lines, and put writes raw content under the folder.
 */
#include "core/LocalFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace medvale {
namespace {

class LocalFilesTest : public ::testing::Test {
protected:
    QStringList linesOf(const QString& relative) const {
        QFile file(folder.file(relative));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // A missing or unreadable file reads as an empty list, and blank lines are dropped.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void put(const QString& relative, const QString& content) const {
        // The first path segment is created as a folder, so a file inside a subfolder can be
        // written.
        folder.ensureFolder(relative.section('/', 0, 0));
        QFile file(folder.file(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(content.toUtf8());
    }

    // Declaration order matters: temp must exist before folder takes its path, and folder before
    // files refers to it.
    QTemporaryDir temp;
    BaseFolder folder{temp.path()};
    LocalFiles files{folder, "reception-pc"};
};

TEST_F(LocalFilesTest, FreshWorkstationGetsTheFirstStartContents) {
    files.ensureFolders();
    for (const char* name : {"MDV", "Vantora", "Kestra"})
        EXPECT_TRUE(QFileInfo(folder.file(name)).isDir()) << name;

    EXPECT_EQ(files.workstationName(), "reception-pc");
    // The file holds the name as given, but dataServer returns it in upper case.
    EXPECT_EQ(files.dataServer(), "RECEPTION-PC");
    EXPECT_EQ(files.lastUser().number, "0");
    EXPECT_EQ(files.lastUser().name, "admin");
    EXPECT_EQ(files.workstationMode(), "Server");
    EXPECT_FALSE(files.clinicHeader());
    EXPECT_FALSE(files.hasLogo());

    EXPECT_EQ(linesOf(LocalFiles::WorkstationFile), QStringList{"reception-pc"});
    EXPECT_EQ(linesOf(LocalFiles::DataServerFile), QStringList{"reception-pc"});
    EXPECT_EQ(linesOf(LocalFiles::LastUserFile), (QStringList{"0", "admin"}));
    EXPECT_EQ(linesOf(LocalFiles::ModeFile), QStringList{"Server"});
    EXPECT_EQ(linesOf(LocalFiles::ClinicHeaderFile), (QStringList{"SANAVIO", "(..)"}));
    ASSERT_TRUE(files.clinicHeader());
    EXPECT_EQ(files.clinicHeader()->name, "SANAVIO");
}

TEST_F(LocalFilesTest, ReadsWhatTheFilesHold) {
    struct ModeCase {
        const char* content;
        const char* mode;
    };
    for (const ModeCase& c :
         {ModeCase{"PP\n", "Client"}, ModeCase{"Client\n", "Client"}, ModeCase{"", "Server"},
          ModeCase{"Server\n", "Server"}, ModeCase{"client\n", "Server"}}) {
        put(LocalFiles::ModeFile, c.content);
        EXPECT_EQ(files.workstationMode(), c.mode) << c.content;
    }

    put(LocalFiles::DataServerFile, "   \n");
    // A blank data-server file reads as "SERVER"; other text is upper-cased.
    EXPECT_EQ(files.dataServer(), "SERVER");
    put(LocalFiles::DataServerFile, "db.clinic:5433\n");
    EXPECT_EQ(files.dataServer(), "DB.CLINIC:5433");

    // The first line is the clinic name and the second its address.
    put(LocalFiles::ClinicHeaderFile, "St. Mary's Clinic\n12 Hill Road\n042-111\n");
    ASSERT_TRUE(files.clinicHeader());
    EXPECT_EQ(files.clinicHeader()->name, "St. Mary's Clinic");
    EXPECT_EQ(files.clinicHeader()->address, "12 Hill Road");
}

TEST_F(LocalFilesTest, WritesReplaceTheOldContent) {
    files.saveDataServer("tried-server");
    EXPECT_EQ(linesOf(LocalFiles::DataServerFile), QStringList{"tried-server"});
    files.saveLastUser("12", "Dr. O'Neil");
    EXPECT_EQ(files.lastUser().name, "Dr. O'Neil");
    files.saveWorkstationMode("Client");
    EXPECT_EQ(files.workstationMode(), "Client");

    // The second logo is larger and contains zero bytes. Reading back exactly its bytes shows that
    // saveLogo replaces the older file and keeps binary content intact.
    const QByteArray older(5000, 'a');
    QByteArray logo(20000, '\0');
    for (int i = 0; i < logo.size(); ++i)
        logo[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(files.saveLogo(older));
    ASSERT_TRUE(files.saveLogo(logo));
    QFile written(files.logoPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), logo);
}

} // namespace
} // namespace medvale
