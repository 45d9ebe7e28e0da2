/*
 * Tests how plug-ins are set up. Each test puts files in a scratch disk folder, has a
 * DataSourceSetup or ModelSetup load() the register, lists what the disk offers with available(),
 * then installs or removes entries and ends the round with commit() or cancel(). install() copies
 * files into the suite's folders at once, while the register's tables only change at commit().
 * cancel() takes back the files that install() copied. The checks read the folders, the register
 * through sql(), and the message boxes that boxes_ answers and records. load() opens each round,
 * including a second round after a commit or cancel.
 */
#include "host_test_support.h"
#include "tilma/host/plugin_setup.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace tilma::host;
namespace fs = std::filesystem;
namespace mb = tilma::platform;

namespace {

// A disk folder with Models32 and LOGGERS32 (the case of the folder names does not matter) holding
// copies of the setup test plug-ins; the suite's folders lose what the tests installed.
class PluginSetupTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Emptying the disk folder first keeps plug-ins left by an earlier test from being offered
        // again.
        fs::remove_all(disk());
        fs::create_directories(disk() + "/Models32");
        fs::create_directories(disk() + "/LOGGERS32");
    }
    void TearDown() override {
        // The keys cover every plug-in these tests install, including TEXTLOG32, whose seed file
        // one test overwrites.
        test::removeInstalled({"PESTX", "EXOTIC", "NEWLOG", "TEXTLOG32"});
        HostTest::TearDown();
    }

    static std::string disk() { return test::dir(TRH_DIR_HOME) + "/disk"; }
    // The path is relative to the disk folder and keeps the case the test gives, as in
    // "LOGGERS32/NewLog.DLL".
    static void putOnDisk(const char* plugin, const std::string& path) {
        test::copyTestPlugin(plugin, disk() + "/" + path);
    }
    static std::string models() { return test::dir(TRH_DIR_MODELS); }
    static std::string loggers() { return test::dir(TRH_DIR_LOGGERS); }
    static std::string text(const std::string& path) { return tilma::test::fileBytes(path); }
    // Returns the index of the first entry whose key matches exactly, or -1 when none does. It
    // works for either setup type, since it only needs entries() with a key member.
    template <typename Setup> static int entryOf(const Setup& setup, const std::string& key) {
        const auto& entries = setup.entries();
        const auto found =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }
};

} // namespace

TEST_F(PluginSetupTest, DataSourcesComeFromTheLoggersFolderOfTheChosenDiskByTheirOwnName) {
    putOnDisk("FILELOG", "LOGGERS32/NewLog.DLL");
    putOnDisk("STATLOG", "LOGGERS32/textlog32.dll"); // no Describe: named after its file
    DataSourceSetup sources;
    ASSERT_EQ(sources.load(), SetupLoad::Ready);
    // The Models32 folder holds no loggers folder of its own, so nothing is found there. The
    // search looks below the folder it is given.
    EXPECT_FALSE(sources.available(disk() + "/Models32")); // no Loggers32 in it

    const auto found = sources.available(disk());
    ASSERT_TRUE(found);
    // The folder that was found keeps the disk's own spelling, not the case that was asked for.
    EXPECT_EQ(fs::path(found->folder).filename(), "LOGGERS32");
    ASSERT_EQ(found->plugins.size(), 2u);
    EXPECT_EQ(found->plugins[0].name, "Station Files");
    EXPECT_EQ(found->plugins[1].name, "textlog32");

    // Installed under its key with its file time; Cancel takes it away again, the register never saw it.
    ASSERT_TRUE(sources.install(found->folder, found->plugins[0]));
    // The key is the file stem in upper case: NewLog.DLL becomes NEWLOG, installed as NEWLOG.DLL.
    const int installed = entryOf(sources, "NEWLOG");
    ASSERT_GE(installed, 0);
    EXPECT_EQ(sources.entries()[static_cast<std::size_t>(installed)].flags, kInstalled);
    // The copy keeps the source file's modification time.
    EXPECT_EQ(fs::last_write_time(loggers() + "/NEWLOG.DLL"),
              fs::last_write_time(disk() + "/LOGGERS32/NewLog.DLL"));
    sources.cancel();
    // NEWLOG.DLL was not there before the install, so cancel deletes it.
    EXPECT_FALSE(fs::exists(loggers() + "/NEWLOG.DLL"));

    // A new load starts a fresh round after the cancel.
    ASSERT_EQ(sources.load(), SetupLoad::Ready);
    ASSERT_TRUE(sources.install(found->folder, found->plugins[0]));
    ASSERT_TRUE(sources.commit());
    // The new row takes the plug-in's own name and sits beside the two seed rows.
    EXPECT_EQ(sql("SELECT ID || ':' || NAME FROM [Data Sources] ORDER BY ID"),
              "NEWLOG:Station Files\nTEXTLOG32:Text Files\nTOA5LOG:TOA5 Station File\n");
    sources.cancel(); // after OK nothing is undone
    EXPECT_TRUE(fs::exists(loggers() + "/NEWLOG.DLL"));
    // No box was shown at any point, because no installed file was ever replaced.
    EXPECT_TRUE(boxes_.shown().empty());

    // A plug-in that is gone from the disk by the time it is installed is not listed.
    fs::remove(disk() + "/LOGGERS32/textlog32.dll");
    EXPECT_FALSE(sources.install(found->folder, found->plugins[1]));
    EXPECT_EQ(sources.entries().size(), 3u); // the two of the register and the one installed
}

// The seed already has TEXTLOG32, so installing a file of that name asks before replacing it.
TEST_F(PluginSetupTest, ARegisteredDataSourceIsOverwrittenOnlyWhenTheUserSaysSo) {
    putOnDisk("STATLOG", "LOGGERS32/textlog32.dll");
    // The seed's Text Files, a new file in place of one the process may hold loaded.
    fs::remove(loggers() + "/TEXTLOG32.DLL");
    tilma::test::writeBytes(loggers() + "/TEXTLOG32.DLL", "old");
    DataSourceSetup sources;
    ASSERT_EQ(sources.load(), SetupLoad::Ready);
    const auto found = sources.available(disk());
    ASSERT_TRUE(found);

    // answerNext scripts the reply to the next box. No makes install return false and leaves the
    // old bytes in place.
    boxes_.answerNext(mb::IDNO);
    EXPECT_FALSE(sources.install(found->folder, found->plugins[0]));
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Do you want to overwrite the existing driver"});
    EXPECT_EQ(boxes_.shown()[0].type, mb::MB_YESNO | mb::MB_ICONQUESTION);
    EXPECT_EQ(text(loggers() + "/TEXTLOG32.DLL"), "old");

    boxes_.answerNext(mb::IDYES);
    // Yes replaces the content and carries over the source's modification time.
    EXPECT_TRUE(sources.install(found->folder, found->plugins[0]));
    EXPECT_EQ(text(loggers() + "/TEXTLOG32.DLL"), text(disk() + "/LOGGERS32/textlog32.dll"));
    EXPECT_EQ(fs::last_write_time(loggers() + "/TEXTLOG32.DLL"),
              fs::last_write_time(disk() + "/LOGGERS32/textlog32.dll"));
    sources.cancel(); // the file was there before: Cancel leaves it
    EXPECT_TRUE(fs::exists(loggers() + "/TEXTLOG32.DLL"));
    // Overwriting adds no register row. The name stays the register's "Text Files", not the file
    // stem that a plug-in without Describe would get.
    ASSERT_TRUE(sources.commit());
    EXPECT_EQ(sql("SELECT ID || ':' || NAME FROM [Data Sources] ORDER BY ID"),
              "TEXTLOG32:Text Files\nTOA5LOG:TOA5 Station File\n");
}

TEST_F(PluginSetupTest, ADataSourceThatFillsArchivesStaysAndAnotherGoesWithItsFile) {
    // The register rows are made directly: a logger whose file is in lower case, and an archive
    // attached to it.
    ASSERT_EQ(TDB_AddLogger("NEWLOG", "Station Files"), 1);
    tilma::test::writeBytes(loggers() + "/newlog.dll", "x");
    ASSERT_EQ(TDB_AddArchive("NORTH", "North"), 1);
    ASSERT_EQ(TDB_AttachLoggerToArchive("NORTH", "NEWLOG"), 1);
    DataSourceSetup sources;
    ASSERT_EQ(sources.load(), SetupLoad::Ready);
    const int entry = entryOf(sources, "NEWLOG");
    // While an archive refers to the logger, remove refuses and shows an exclamation box.
    EXPECT_FALSE(sources.remove(entry));
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{
                                  "Archives reference this logger!\r\n\r\nDisconnect the Archives first."});
    EXPECT_EQ(boxes_.shown()[0].type, mb::MB_ICONEXCLAMATION);

    // Attaching "" detaches the logger, after which remove succeeds.
    ASSERT_EQ(TDB_AttachLoggerToArchive("NORTH", ""), 1);
    EXPECT_TRUE(sources.remove(entry));
    ASSERT_TRUE(sources.commit());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Data Sources] WHERE ID='NEWLOG'"), "0\n");
    // Commit deletes the file under its lower-case name. AUTOLOG.DLL, another file in the loggers
    // folder, stays.
    EXPECT_FALSE(fs::exists(loggers() + "/newlog.dll"));
    EXPECT_TRUE(fs::exists(loggers() + "/AUTOLOG.DLL"));
}

// Models install together with their .DAT file, and their class link comes from the group the
// plug-in names.
TEST_F(PluginSetupTest, ModelsInstallWithTheirDataFileAndTheCropTheirGroupNames) {
    putOnDisk("PESTX", "Models32/Pestx.dll");
    tilma::test::writeBytes(disk() + "/Models32/Pestx.DAT", "data");
    putOnDisk("EXOTIC", "Models32/Exotic.dll"); // no data file: skipped without a message
    ModelSetup setup;
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    const auto found = setup.available(disk());
    ASSERT_TRUE(found);
    ASSERT_EQ(found->plugins.size(), 2u);
    EXPECT_EQ(found->plugins[0].name, "Exotic Pest");
    EXPECT_EQ(found->plugins[0].link, kNoLink); // "Tropical" is no class of the register
    EXPECT_EQ(found->plugins[1].name, "Pest X");
    // The link is compared with the row of "Fruit" in setup.links().
    EXPECT_EQ(found->plugins[1].link, rowWith(setup.links(), "Fruit"));

    // Every listed model installs, including Exotic, which has neither a class nor a data file.
    for (const AvailablePlugin& plugin : found->plugins)
        ASSERT_TRUE(setup.install(found->folder, plugin));
    EXPECT_EQ(text(models() + "/Pestx.DAT"), "data");
    EXPECT_TRUE(fs::exists(models() + "/Pestx.dll"));
    EXPECT_TRUE(fs::exists(models() + "/Exotic.dll"));
    ASSERT_TRUE(setup.commit());
    // IFNULL turns Exotic's missing class into an empty string, so its row ends in ":".
    EXPECT_EQ(sql("SELECT ID || ':' || NAME || ':' || IFNULL(CLASS, '') FROM Models WHERE ID IN ('PESTX', "
                  "'EXOTIC') ORDER BY ID"),
              "EXOTIC:Exotic Pest:\nPESTX:Pest X:Fruit\n");

    // The model without a class is still listed, under no class, to be given one or deleted.
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    // After a reload, the model without a class is still an entry, and its link is kNoLink.
    const int exotic = entryOf(setup, "EXOTIC");
    ASSERT_GE(exotic, 0);
    EXPECT_EQ(setup.link(exotic), kNoLink);

    // Installing again asks; Yes copies the files again under the one register row.
    tilma::test::writeBytes(models() + "/Pestx.DAT", "changed");
    boxes_.answerNext(mb::IDYES);
    ASSERT_TRUE(setup.install(found->folder, found->plugins[1]));
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Do you want to overwrite the existing model?"});
    EXPECT_EQ(text(models() + "/Pestx.DAT"), "data");
    ASSERT_TRUE(setup.commit());
    // Reinstalling keeps a single register row for the key.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Models WHERE ID='PESTX'"), "1\n");
}

TEST_F(PluginSetupTest, DeletingAModelRemovesItsFilesAndItsWorkingFolder) {
    ASSERT_EQ(TDB_AddModel("PESTX", "Pest X"), 1);
    ASSERT_EQ(TDB_AttachClassToModel("PESTX", "Fruit"), 1);
    // The three files are the key's own DLL, a data file in lower case, and PESTXA.DLL, whose name
    // only starts with the key.
    for (const char* file : {"PESTX.DLL", "pestx.dat", "PESTXA.DLL"})
        std::ofstream(models() + "/" + file) << "x";
    // The working folder is Sites/PESTX with nested content. PESTX.SMF is a file beside it that
    // merely shares the stem.
    fs::create_directories(sites() + "/PESTX/North/old");
    std::ofstream(sites() + "/PESTX/North/old/run.ods") << "x";
    std::ofstream(sites() + "/PESTX.SMF") << "x";

    ModelSetup setup;
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    const int entry = entryOf(setup, "PESTX");
    EXPECT_EQ(setup.link(entry), rowWith(setup.links(), "Fruit"));
    // Only the key's own DLL, its data file and its whole working folder go at commit. PESTXA.DLL
    // and PESTX.SMF stay, and no box is shown.
    ASSERT_TRUE(setup.remove(entry));
    ASSERT_TRUE(setup.commit());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Models WHERE ID='PESTX'"), "0\n");
    EXPECT_FALSE(fs::exists(models() + "/PESTX.DLL"));
    EXPECT_FALSE(fs::exists(models() + "/pestx.dat"));
    EXPECT_FALSE(fs::exists(sites() + "/PESTX"));
    EXPECT_TRUE(fs::exists(models() + "/PESTXA.DLL"));
    EXPECT_TRUE(fs::exists(sites() + "/PESTX.SMF"));
    EXPECT_TRUE(boxes_.shown().empty());
    // PESTXA.DLL is removed by hand because TearDown's key list does not cover it.
    fs::remove(models() + "/PESTXA.DLL");

    // A register ID that is no plain file name never reaches the file system: Sites stays.
    ASSERT_EQ(TDB_AddModel("..", "Odd"), 1);
    ASSERT_EQ(TDB_AttachClassToModel("..", "Fruit"), 1);
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    ASSERT_TRUE(setup.remove(entryOf(setup, "..")));
    ASSERT_TRUE(setup.commit());
    EXPECT_TRUE(fs::exists(sites() + "/PESTX.SMF"));
    EXPECT_TRUE(fs::exists(models() + "/TESTMOD.DLL"));
}

TEST_F(PluginSetupTest, CancelAfterInstallRemovesTheCopiedModelEvenWhenTakenBackAfterADelete) {
    putOnDisk("PESTX", "Models32/PESTX.DLL");
    std::ofstream(disk() + "/Models32/PESTX.dat") << "data";
    ModelSetup setup;
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    const auto found = setup.available(disk());
    ASSERT_TRUE(found);
    // The install, then remove marking the entry deleted, then the same install again restores the
    // entry without the overwrite question.
    ASSERT_TRUE(setup.install(found->folder, found->plugins[0]));
    const int entry = entryOf(setup, "PESTX");
    ASSERT_TRUE(setup.remove(entry));
    ASSERT_TRUE(setup.install(found->folder, found->plugins[0])); // taken back without a question
    EXPECT_FALSE(setup.entries()[static_cast<std::size_t>(entry)].deleted());
    EXPECT_TRUE(boxes_.shown().empty());

    // Cancel deletes both copies, with the data file under the case it had on the disk
    // (PESTX.dat).
    setup.cancel();
    EXPECT_FALSE(fs::exists(models() + "/PESTX.DLL"));
    EXPECT_FALSE(fs::exists(models() + "/PESTX.dat"));
    // The model never ran, so it has no working folder to remove.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Model Directory Could not be found in Sites folder");
    EXPECT_EQ(boxes_.shown()[0].caption, "Model Deletion");
    // The register never gained a PESTX row.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Models WHERE ID='PESTX'"), "0\n");
}
