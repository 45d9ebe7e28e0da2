// Weather transfer through data-source plug-ins, with the dialogs scripted.

#include "host_test_support.h"

#include "tilma/host/host_state.h"
#include "tilma/host/match_file.h"
#include "tilma/host/weather_transfer.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/message_box.h"
#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tilma::host;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kArchive = "12";

class WeatherTransferTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        addField(true);
        fs::remove(loggers() + "/TRANSFER.TXT");
        previousDialogs_ = setTransferDialogs({[this](void*) { return chosenArchive_; },
                                               [this](void*, const std::vector<std::string>& filters) {
                                                   filters_ = filters;
                                                   return chosenFiles_;
                                               }});
        previousMatch_ = setMatchColumnsHandler([this](const MatchRequest& request, MatchTable& table) {
            requests_.push_back(request);
            modelList_ = test::fileLines(test::dir(TRH_DIR_MODELS) + "/" + kModelColumnList);
            archiveList_ = test::fileLines(sites() + "/" + kArchiveColumnList);
            headerSeen_ = test::fileLines(request.headerFile);
            if (!answer_)
                return false;
            table = *answer_;
            return true;
        });
    }
    void TearDown() override {
        setTransferDialogs(previousDialogs_);
        setMatchColumnsHandler(previousMatch_);
        HostTest::TearDown();
    }

    static std::string loggers() { return test::dir(TRH_DIR_LOGGERS); }

    void attach(const char* source) {
        ASSERT_EQ(TDB_AddLogger(source, source), 1);
        ASSERT_EQ(TDB_AttachLoggerToArchive(kArchive, source), 1);
    }
    // The station's columns, as STATLOG lists them.
    static void stationColumns(const std::string& lines) {
        test::writeBytes(loggers() + "/STATION.HDR", lines);
    }
    static std::vector<std::string> transfers() { return test::fileLines(loggers() + "/TRANSFER.TXT"); }

    static MatchTable pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
        MatchTable table;
        for (const auto& [source, archive] : list) {
            table.sourceNames[std::size_t(table.count)] = source;
            table.archiveNames[std::size_t(table.count++)] = archive;
        }
        return table;
    }

    std::optional<std::string> chosenArchive_ = std::string(kArchive);
    std::optional<std::vector<std::string>> chosenFiles_;
    std::vector<std::string> filters_;
    std::optional<MatchTable> answer_;
    std::vector<MatchRequest> requests_;
    std::vector<std::string> modelList_, archiveList_, headerSeen_;
    TransferDialogs previousDialogs_;
    MatchColumnsHandler previousMatch_;
};

} // namespace

// Three files chosen at once are transferred in the dialog's order, each with its folder; a source
// offering only "Air Temp" and "Rainfall" needs no matching.
TEST_F(WeatherTransferTest, SeveralFilesTransferInTurnWithTheDefaultMatching) {
    ASSERT_NO_FATAL_FAILURE(attach("FILELOG"));
    const std::string folder = test::freshScratchFolder("station-files");
    for (const char* name : {"b.st", "a.st", "c.st", "fail.st"})
        test::writeBytes(folder + "/" + name, "Air Temp\r\nRainfall\r\n");
    chosenFiles_ = std::vector<std::string>{folder + "/b.st", folder + "/a.st", folder + "/c.st"};

    EXPECT_EQ(TransferWeather(nullptr, "", false, false), 1);
    EXPECT_EQ(filters_, (std::vector<std::string>{"Station files (*.st)", "All Files (*)"}));
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(transfers(),
              (std::vector<std::string>{folder + "/b.st|12|Air Temp\tRainfall|Air Temp\tRainfall|2",
                                        folder + "/a.st|12|Air Temp\tRainfall|Air Temp\tRainfall|2",
                                        folder + "/c.st|12|Air Temp\tRainfall|Air Temp\tRainfall|2"}));
    EXPECT_FALSE(fs::exists(sites() + "/12.mch")); // the default matching is not stored
    EXPECT_TRUE(boxes_.texts().empty());

    // A file that fails stops the ones after it, and says which it was.
    fs::remove(loggers() + "/TRANSFER.TXT");
    chosenFiles_ = std::vector<std::string>{folder + "/a.st", folder + "/fail.st", folder + "/c.st"};
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 0);
    EXPECT_EQ(transfers().size(), 1u);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Error occured in '" + folder + "/fail.st' file."}));
    EXPECT_EQ(boxes_.shown().back().caption, "TILMA Transfer");

    // Cancelled, or more names than the dialog's answer holds: nothing is transferred.
    fs::remove(loggers() + "/TRANSFER.TXT");
    chosenFiles_.reset();
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 0);
    chosenFiles_ = std::vector<std::string>(80, folder + "/a-rather-long-station-file-name.st");
    boxes_.clear();
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 0);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Sorry, too many files."}));
    EXPECT_FALSE(fs::exists(loggers() + "/TRANSFER.TXT"));
}

// A matching made in the dialog is stored and kept while the station still offers every column it
// pairs; a column that went away brings the dialog back, and a cleared pair is left out.
TEST_F(WeatherTransferTest, AStoredMatchingHoldsWhileTheSourceOffersItsColumns) {
    ASSERT_NO_FATAL_FAILURE(attach("STATLOG"));
    stationColumns("T\r\nRH\r\n");
    answer_ = pairs({{"T", "Air Temp"}, {"RH", "Humidity"}});
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 1);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].archiveName, "North Archive");
    EXPECT_EQ(headerSeen_, (std::vector<std::string>{"T\r", "RH\r"}));
    EXPECT_EQ(transfers(), (std::vector<std::string>{"|12|T\tRH|Air Temp\tHumidity|2"}));
    MatchTable stored;
    ASSERT_EQ(LoadMatchFile(kArchive, false, stored), 1);
    EXPECT_EQ(stored.count, 2);
    EXPECT_EQ(stored.sourceNames[1], "RH");
    EXPECT_EQ(stored.archiveNames[1], "Humidity");
    // What the dialog needed is gone again, and so is the header file.
    EXPECT_FALSE(fs::exists(sites() + "/" + kArchiveColumnList));
    EXPECT_FALSE(fs::exists(test::dir(TRH_DIR_MODELS) + "/" + kModelColumnList));
    EXPECT_FALSE(fs::exists(requests_[0].headerFile));

    stationColumns("Wind\rT\rRH\r"); // a new column, in lines ended by CR alone: still no dialog
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 1);
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(transfers().back(), "|12|T\tRH|Air Temp\tHumidity|2");

    stationColumns("Wind\r\nT\r\n"); // RH went away: the dialog again, and Cancel transfers nothing
    answer_.reset();
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 0);
    EXPECT_EQ(requests_.size(), 2u);
    EXPECT_EQ(transfers().size(), 2u);

    answer_ = pairs({{"T", "Air Temp"}, {"", "Humidity"}, {"Wind", "Wind"}});
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 1);
    EXPECT_EQ(transfers().back(), "|12|T\tWind|Air Temp\tWind|2");
    // The cleared pair does not call for the dialog next time; Transfer As... always does.
    EXPECT_EQ(TransferWeather(nullptr, kArchive, false, false), 1);
    EXPECT_EQ(requests_.size(), 3u);
    EXPECT_EQ(TransferWeather(nullptr, kArchive, true, false), 1);
    EXPECT_EQ(requests_.size(), 4u);
}

// The dialog is fed every model's columns once and the archive's columns in archive order; an archive
// without a file has no archive list.
TEST_F(WeatherTransferTest, TheDialogGetsTheModelAndArchiveColumns) {
    ASSERT_NO_FATAL_FAILURE(attach("STATLOG"));
    stationColumns("T\r\n");
    answer_ = pairs({{"T", "Air Temp"}});
    ASSERT_EQ(TransferWeather(nullptr, kArchive, true, false), 1);
    EXPECT_EQ(modelList_, (std::vector<std::string>{"Air Temp\r", "Rainfall\r", "Humidity\r", "Leaf wet\r"}));
    EXPECT_EQ(archiveList_,
              (std::vector<std::string>{"Air Temp\r", "Humidity\r", "Leaf wet\r", "Rainfall\r"}));

    fs::remove(sites() + "/12.SMF");
    ASSERT_EQ(TransferWeather(nullptr, kArchive, true, false), 1);
    EXPECT_TRUE(archiveList_.empty());
}

TEST_F(WeatherTransferTest, EveryStopSaysWhy) {
    struct Case {
        const char* archive;
        const char* source; // attached to archive 12 first; null: none
        std::string message;
    };
    const Case cases[] = {
        {"99", nullptr,
         "An archive associated with a data source must be available before attempting to transfer the data. "
         "See Setup Archives in help. Do you want more help?"},
        {kArchive, nullptr,
         "A data source must be attached to the archive 'North Archive' before a data transfer can be "
         "carried "
         "out.  Do you want more help?"},
        {kArchive, "NOSUCH",
         "TILMA has not been able to load the specified logger DLL.  \n\nError: 2 \nMessage: "},
    };
    int helpTopic = 0;
    hostState().hooks.openHelp = [&helpTopic](const std::string&, int topic) {
        helpTopic = topic;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.source) {
            ASSERT_NO_FATAL_FAILURE(attach(c.source));
        }
        boxes_.clear();
        boxes_.answerNext(IDYES);
        helpTopic = 0;
        chosenArchive_ = c.archive;
        EXPECT_EQ(TransferWeather(nullptr, "", false, false), 0);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text.substr(0, c.message.size()), c.message);
        EXPECT_EQ(boxes_.shown()[0].type, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        EXPECT_EQ(helpTopic, kTransferHelpTopic);
    }
    // Cancelling the archive choice is no error.
    boxes_.clear();
    chosenArchive_.reset();
    EXPECT_EQ(TransferWeather(nullptr, "", false, false), 0);
    EXPECT_TRUE(boxes_.texts().empty());
}

// An archive key names files of the Sites folder and a data source a plug-in of the Loggers folder:
// names from the register that would reach outside them are refused before anything is opened.
TEST_F(WeatherTransferTest, NamesThatAreNotPlainFileNamesAreRefused) {
    ASSERT_NO_FATAL_FAILURE(attach("../../x"));
    const struct {
        const char* archive;
        const char* message;
    } cases[] = {
        {"../12", "The weather archive key '../12' of the register is not a plain file name: no weather is "
                  "transferred."},
        {kArchive,
         "The data source name '../../x' of the register is not a plain file name: it is not loaded."},
    };
    for (const auto& c : cases) {
        boxes_.clear();
        chosenArchive_ = c.archive;
        EXPECT_EQ(TransferWeather(nullptr, "", false, false), 0);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.message});
    }
}

TEST(TransferFileDialog, FiltersAndTheAnswersLength) {
    EXPECT_EQ(fileDialogFilters("Text files (*.csv *.txt)\t*.csv;*.txt\tTOA5\t*.dat"),
              (std::vector<std::string>{"Text files (*.csv *.txt)", "TOA5 (*.dat)", "All Files (*)"}));
    EXPECT_EQ(fileDialogFilters(""), (std::vector<std::string>{"All Files (*)"}));
    // The folder and every name, each with its terminator, and a last one: 2,000 characters at most.
    const std::string folder(1000, 'f');
    EXPECT_TRUE(fitsFileDialogBuffer({"/" + folder + "/" + std::string(996, 'a')}));
    EXPECT_FALSE(fitsFileDialogBuffer({"/" + folder + "/" + std::string(997, 'a')}));
    EXPECT_TRUE(fitsFileDialogBuffer({"/" + folder + "/" + std::string(994, 'a'), "/" + folder + "/b"}));
    EXPECT_FALSE(fitsFileDialogBuffer({"/" + folder + "/" + std::string(995, 'a'), "/" + folder + "/b"}));
}

// The host's clock: 2013/04/01 12:00 UTC is 1364817600 seconds after 1970, 22746960 minutes, less
// the 5258880 minutes of 1970 to 1980.
TEST(AutoCollectionClock, ClockMinutesCountFrom1980WithSummerTime) {
    EXPECT_EQ(clockMinutesAt(1364817600, false), 17488080);
    EXPECT_EQ(clockMinutesAt(1364817659, true), 17488140);
    EXPECT_EQ(systemSecondsFor(17488140, true), 1364817600);
    EXPECT_EQ(systemSecondsFor(17488080, false), 1364817600);
}

TEST_F(WeatherTransferTest, StartUpCollectsWhenTheIntervalHasPassed) {
    ASSERT_EQ(TDB_AddLogger("AUTOLOG", "Automatic Logger"), 1);
    const std::string note = loggers() + "/AUTORUN.TXT";
    fs::remove(note);
    const auto lastCheck = [] {
        return std::stoll(readProfileString("TILMA.INI", "TILMA", "LastAutoCheckLoggers", "0"));
    };
    writeProfileString("TILMA.INI", "TILMA", "AutoCheckLoggers", std::nullopt);
    writeProfileString("TILMA.INI", "TILMA", "LastAutoCheckLoggers", std::to_string(ClockMinutes() - 30));
    CheckAutoCollection(); // within the default hour
    EXPECT_FALSE(fs::exists(note));
    EXPECT_EQ(readProfileString("TILMA.INI", "TILMA", "AutoCheckLoggers", ""), "60");

    writeProfileString("TILMA.INI", "TILMA", "AutoCheckLoggers", "0");
    for (int start = 1; start <= 2; ++start) {
        writeProfileString("TILMA.INI", "TILMA", "LastAutoCheckLoggers", std::to_string(ClockMinutes() - 1));
        CheckAutoCollection();
        EXPECT_EQ(test::fileLines(note).size(), std::size_t(start));
        EXPECT_GE(lastCheck(), ClockMinutes() - 1);
    }
    fs::remove(note);

    // A last check later than now is put right at once, however far off (past the 32-bit minutes
    // too), and a data source named with all 30 characters the register holds collects as well.
    const std::string longName = "AUTOMATIC_WEATHER_STATION_030";
    test::copyTestPlugin("AUTOLOG", loggers() + "/" + longName + ".DLL");
    ASSERT_EQ(TDB_AddLogger(longName.c_str(), "Long Automatic Logger"), 1);
    writeProfileString("TILMA.INI", "TILMA", "AutoCheckLoggers", "60");
    for (const std::string& later :
         {std::to_string(ClockMinutes() + 600), std::string("9223372036854775807")}) {
        writeProfileString("TILMA.INI", "TILMA", "LastAutoCheckLoggers", later);
        CheckAutoCollection();
        EXPECT_EQ(test::fileLines(note).size(), 2u) << later;
        EXPECT_LE(lastCheck(), ClockMinutes());
        CheckAutoCollection(); // and then waits its hour again
        EXPECT_EQ(test::fileLines(note).size(), 2u) << later;
        fs::remove(note);
    }
    fs::remove(loggers() + "/" + longName + ".DLL");
}
