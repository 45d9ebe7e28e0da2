// Setup Data Sources: installing plug-ins from a medium, Cancel, and the commit.

#include "host_test_support.h"

#include "tilma/host/data_source_setup.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tilma::host;
namespace fs = std::filesystem;

namespace {

// Fixture that builds a fresh medium whose LOGGERS32 folder holds copies of two test plug-ins
// under mixed-case names, while the real Loggers folder starts without any copy of either.
class DataSourceSetupTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        medium_ = test::freshScratchFolder("medium");
        fs::create_directories(medium_ + "/LOGGERS32");
        fs::copy_file(std::string(HOST_TEST_PLUGINS) + "/FILELOG.DLL", medium_ + "/LOGGERS32/NewLog.DLL");
        fs::copy_file(std::string(HOST_TEST_PLUGINS) + "/STATLOG.DLL", medium_ + "/LOGGERS32/textlog32.dll");
        // Every case variant the tests check is removed, so a file left behind cannot make an
        // install look done or a Cancel look undone; removing a missing file only returns false.
        for (const char* file : {"/NEWLOG.DLL", "/TEXTLOG32.DLL", "/textlog32.dll"})
            fs::remove(loggers() + file);
    }
    static std::string loggers() { return test::dir(TRH_DIR_LOGGERS); }

    std::string medium_;
};

} // namespace

TEST_F(DataSourceSetupTest, InstalledPlugInsAreRegisteredOnOkAndRemovedOnCancel) {
    // The medium's plug-ins are named by their Describe export, else by their file.
    const auto available = availableDataSources(medium_);
    ASSERT_TRUE(available);
    // The fallback name is the file name without its extension: textlog32.dll gives "textlog32".
    ASSERT_EQ(available->size(), 2u);
    EXPECT_EQ((*available)[0].name, "Station Files");
    EXPECT_EQ((*available)[1].name, "textlog32");
    // A folder without LOGGERS32 gives no result at all, not an empty list.
    EXPECT_FALSE(availableDataSources(test::freshScratchFolder("no-medium")));

    {
        DataSourceSetup setup;
        ASSERT_EQ(setup.load(), SetupLoad::Ready);
        // The result is the new entry's index in entries(); the seeded TEXTLOG32 holds index 0,
        // and the key and the copied file take the upper-case stem of NewLog.DLL.
        ASSERT_EQ(setup.install(medium_, (*available)[0]), 1); // after TEXTLOG32 of the seed
        EXPECT_EQ(setup.entries()[1].key, "NEWLOG");
        EXPECT_TRUE(fs::exists(loggers() + "/NEWLOG.DLL"));
        EXPECT_EQ(fs::last_write_time(loggers() + "/NEWLOG.DLL"),
                  fs::last_write_time(medium_ + "/LOGGERS32/NewLog.DLL"));
        // Cancel deletes the file the install copied, so nothing of the session stays on disk.
        setup.cancel();
        EXPECT_FALSE(fs::exists(loggers() + "/NEWLOG.DLL"));
    }
    DataSourceSetup setup;
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    ASSERT_TRUE(setup.install(medium_, (*available)[0]));
    // A registered source is replaced only when the user says so.
    boxes_.answerNext(tilma::platform::IDNO);
    // textlog32 matches the registered TEXTLOG32, so install asks first; with IDNO queued it gives
    // no result and copies nothing.
    EXPECT_FALSE(setup.install(medium_, (*available)[1]));
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Do you want to overwrite the existing driver"});
    EXPECT_FALSE(fs::exists(loggers() + "/TEXTLOG32.DLL"));
    boxes_.answerNext(tilma::platform::IDYES);
    // After IDYES the existing entry at index 0 is replaced instead of a new one being added.
    EXPECT_EQ(setup.install(medium_, (*available)[1]), 0);
    EXPECT_TRUE(fs::exists(loggers() + "/TEXTLOG32.DLL"));
    ASSERT_TRUE(setup.commit());
    // The replaced source keeps its registered name "Text Files", not the medium's "textlog32".
    EXPECT_EQ(sql("SELECT ID || ':' || NAME FROM [Data Sources] ORDER BY ID"),
              "NEWLOG:Station Files\nTEXTLOG32:Text Files\n");
}

TEST_F(DataSourceSetupTest, ASourceThatFillsAnArchiveStays) {
    addField(true);
    ASSERT_EQ(TDB_AttachLoggerToArchive("12", "TEXTLOG32"), 1);
    ASSERT_EQ(TDB_AddLogger("STATLOG", "Station"), 1);
    DataSourceSetup setup;
    ASSERT_EQ(setup.load(), SetupLoad::Ready);
    const int textlog = rowWith(listTable(listing::kDataSources).value(), "TEXTLOG32");
    const int statlog = rowWith(listTable(listing::kDataSources).value(), "STATLOG");
    // remove takes a row of the listing, found by key above; a source attached to an archive is
    // refused with a message box.
    EXPECT_FALSE(setup.remove(textlog));
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{
                                  "Archives reference this logger!\r\n\r\nDisconnect the Archives first."});
    ASSERT_TRUE(setup.remove(statlog));
    ASSERT_TRUE(setup.commit());
    EXPECT_EQ(sql("SELECT ID FROM [Data Sources] ORDER BY ID"), "TEXTLOG32\n");
    EXPECT_FALSE(fs::exists(loggers() + "/STATLOG.DLL")); // its plug-in goes with it
    // The commit deleted STATLOG.DLL from the Loggers folder and SetUp never restores it, so it is
    // copied back here.
    fs::copy_file(std::string(HOST_TEST_PLUGINS) + "/STATLOG.DLL", loggers() + "/STATLOG.DLL");
}
