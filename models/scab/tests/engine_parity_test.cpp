// TILMA32 --run SCABMOD writes the same files whichever engine holds the register: the same answers,
// blocks, variety table and bloom event on an SQLite register and on a PostgreSQL one give the same
// bytes in every output file.
#include "host_test_support.h"
#include "test_files.h"
#include "test_register.h"

#include "tilma/archive/csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace tilma::db::test;
using tilma::host::test::runProgram;
using tilma::host::test::shellWord;

namespace {

// The register of the scab tests' small season, written as the library's statements are: farm 1,
// field 1 on archive 21 answered for the scab model, two unnamed blocks (read in the order they were
// added), the variety table and Cox's full bloom.
constexpr const char* kSeason = R"(
INSERT INTO [Met Data Archives] ([ID], [NAME]) VALUES ('21', 'Orchard Archive');
INSERT INTO [Farms] ([NAME]) VALUES ('Orchard Farm');
INSERT INTO [Fields] ([NAME], [FARM_ID], [ARCHIVE]) VALUES ('North Block', 1, '21');
ALTER TABLE [Fields] ADD COLUMN [START DATE] DATETIME;
ALTER TABLE [Fields] ADD COLUMN [FINISH DATE] DATETIME;
ALTER TABLE [Fields] ADD COLUMN [AUTOFINISHDATE] BIT;
ALTER TABLE [Fields] ADD COLUMN [SCABSPORE] CHAR(30);
ALTER TABLE [Fields] ADD COLUMN [SUMMERSTART DATE] DATETIME;
ALTER TABLE [Fields] ADD COLUMN [SUMMERFINISH DATE] DATETIME;
ALTER TABLE [Fields] ADD COLUMN [SCABASCOSPORE] CHAR(30);
ALTER TABLE [Field Blocks] ADD COLUMN [APPLEVARIETY] CHAR(30);
ALTER TABLE [Field Blocks] ADD COLUMN [SCABCONIDIA] CHAR(30);
UPDATE [Fields] SET [START DATE] = '2005/04/10 00:00:00', [FINISH DATE] = '2005/04/12 00:00:00',
    [AUTOFINISHDATE] = '0', [SCABSPORE] = 'Both', [SUMMERSTART DATE] = '2005/03/27 00:00:00',
    [SUMMERFINISH DATE] = '2005/10/30 00:00:00', [SCABASCOSPORE] = '1.High' WHERE [ID] = 1;
INSERT INTO [Field Blocks] ([FIELD_ID], [APPLEVARIETY], [SCABCONIDIA]) VALUES (1, 'Cox', '2.Moderate');
INSERT INTO [Field Blocks] ([FIELD_ID], [APPLEVARIETY], [SCABCONIDIA]) VALUES (1, 'Gala', '3.Low');
INSERT INTO [DataBase Data] ([Key], [Value]) VALUES ('ORVARows', '2'), ('ORVAColumns', '3'),
    ('ORVACust(1,1)', 'Cox'), ('ORVACust(2,1)', 'High'), ('ORVACust(3,1)', 'Low'),
    ('ORVACust(1,2)', 'Gala'), ('ORVACust(2,2)', 'Moderate'), ('ORVACust(3,2)', 'Low');
INSERT INTO [Events] ([DATE], [FIELD], [SOURCE], [EVENT], [VALUE_KEY], [COMMENTS])
    VALUES ('2005/04/01 00:00:00', 1, 'ORVA', 'Full Bloom - Cox', 5, 'Cox')
)";

// Every file below a folder (archives left out), by its path inside it.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".SMF")
            continue;
        files[fs::relative(entry.path(), folder).string()] = tilma::test::fileBytes(entry.path().string());
    }
    return files;
}

// Runs the scab model for field 1 of a register made on the engine; the files it left in Sites.
std::map<std::string, std::string> runOn(Engine engine, const std::string& name) {
    const Register r = freshRegister(name, engine);
    const std::string query = tilma::db::test::query(r, kSeason);
    EXPECT_EQ(query, "") << name;
    const std::string home = r.folder + "/home", sites = home + "/SITES";
    fs::create_directories(home + "/MODELS");
    fs::create_directories(sites);
    fs::copy_file(SCAB_MODEL_FILE, home + "/MODELS/SCABMOD.DLL");
    // The run waits for its report compiler; this one only says it is done.
    tilma::host::test::installAcknowledgingCompiler(home + "/OUTPUTS");
    tilma::archive::Archive weather;
    std::string error;
    EXPECT_TRUE(tilma::archive::readCsv(tilma::test::fileBytes(SCAB_SEASON_CSV), {}, weather, error))
        << error;
    EXPECT_TRUE(weather.save(sites + "/21.SMF"));

    const auto outcome =
        runProgram("TILMA_HOME=" + shellWord(home) + " TILMA_CONFIG=" + shellWord(r.folder + "/config") +
                   " ODBCINI=" + shellWord(r.odbcIni) + " " + shellWord(TILMA32_PROGRAM) +
                   " --run SCABMOD 1 >/dev/null");
    EXPECT_EQ(outcome.exitCode, 0) << name << ": " << outcome.errors;
    return filesBelow(sites);
}

} // namespace

TEST(EngineParity, TheScabModelWritesTheSameFilesOnSQLiteAndPostgreSQL) {
    if (postgresServer().empty())
        GTEST_SKIP()
            << "PostgreSQL runs skipped: no server (TILMA_TEST_POSTGRES is not set; scripts/test starts one)";
    const auto onSQLite = runOn(Engine::SQLite, "parity-sqlite");
    const auto onPostgreSQL = runOn(Engine::PostgreSQL, "parity-postgresql");
    ASSERT_GT(onSQLite.size(), 5u);
    ASSERT_NE(onSQLite.find("SCABTAB.ODD"), onSQLite.end());
    std::vector<std::string> names, others;
    for (const auto& [file, bytes] : onSQLite)
        names.push_back(file);
    for (const auto& [file, bytes] : onPostgreSQL)
        others.push_back(file);
    EXPECT_EQ(others, names);
    for (const auto& [file, bytes] : onSQLite) {
        const auto other = onPostgreSQL.find(file);
        if (other != onPostgreSQL.end()) {
            EXPECT_TRUE(other->second == bytes) << file << " differs";
        }
    }
    // Both blocks ran, Cox first: the block order is the same on both engines.
    const std::string summary = onSQLite.at("SCABTAB.ODD");
    EXPECT_LT(summary.find("Cox"), summary.find("Gala"));
}
