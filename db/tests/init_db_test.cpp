#include "test_files.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using tilma::db::test::query;

namespace {

struct InitDb {
    std::string folder;
    std::string odbcIni;

    explicit InitDb(const std::string& name) {
        folder = tilma::test::freshScratchFolder("init-db/" + name);
        odbcIni = folder + "/odbc.ini";
    }
    // Runs the script with this folder as Home and its own ODBC file; its exit status.
    int run(const std::string& argument = "") const {
        const std::string command = "TILMA_HOME='" + folder + "/home' ODBCINI='" + odbcIni +
                                    "' '" TILMA_SOURCE_DIR "/scripts/init-db' " + argument + " >/dev/null";
        return std::system(command.c_str());
    }
    std::string ini() const {
        std::ifstream in(odbcIni);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST(InitDb, CreatesTheWholeSchemaWithTheSeedInHome) {
    const InitDb init("fresh");
    ASSERT_EQ(init.run(), 0);
    const std::string database = init.folder + "/home/TILMA32.db";
    EXPECT_EQ(query(database,
                    "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
                    "'sqlite%' ORDER BY name"),
              "Data Sources\nDataBase Data\nEvents\nEvents Columns\nFarms\nFarms Columns\nField Blocks\n"
              "Field Blocks Columns\nField Blocks Private\nFields\nFields Columns\nGlobal Data\nHelpFiles\n"
              "Met Data Archives\nModel Classes\nModels\nModels Data\nReports\nSchedule\nUsers\n");
    EXPECT_EQ(query(database, "SELECT group_concat(name, ',') FROM pragma_table_info('Fields Columns')"),
              "Column,Question,Help,Type,Parameter,Miniumn,Maxiumn\n");
    EXPECT_EQ(query(database, "SELECT group_concat(name, ',') FROM pragma_table_info('Events')"),
              "ID,DATE,FARM,FIELD,BLOCK,SOURCE,EVENT,RUN ID,VALUE_KEY,COMMENTS\n");
    EXPECT_EQ(query(database, "SELECT group_concat(name, ',') FROM pragma_table_info('Schedule')"),
              "ID,Next Run,Last Run,Frequency,FarmID,FieldID,CropID,ModelID,Action\n");
    EXPECT_EQ(query(database, "SELECT ID, CLASS FROM Models ORDER BY ID; SELECT ID FROM [Data Sources]"),
              "BEETSOW|Root\nFIREMOD|Fruit\nMILDMOD|Fruit\nNECTMOD|Fruit\nPSYLLID|Fruit\nSCABMOD|"
              "Fruit\nTEXTLOG32\n");
    EXPECT_NE(init.ini().find("[TILMA32 Database]\n"), std::string::npos);
    EXPECT_NE(init.ini().find("Database=" + database + "\n"), std::string::npos);
}

// What the stores rely on: the insert that follows an update is refused when the row exists.
TEST(InitDb, TheKeysTheLibraryReliesOnAreUnique) {
    const InitDb init("unique");
    ASSERT_EQ(init.run("'" + init.folder + "/r.db'"), 0);
    const std::string database = init.folder + "/r.db";
    for (const char* insert :
         {"INSERT INTO [Field Blocks Private] VALUES (1, 'M', 'K', 'v')",
          "INSERT INTO [Models Data] VALUES ('M', 'K', 'v')", "INSERT INTO [DataBase Data] VALUES ('K', 'v')",
          "INSERT INTO HelpFiles VALUES ('F.CHM', 'T')",
          "INSERT INTO Reports (FieldID, ModelID) VALUES (1, 'M')",
          "INSERT INTO [Met Data Archives] (ID) VALUES ('A')",
          "INSERT INTO [Fields Columns] ([Column]) VALUES ('K')"}) {
        EXPECT_EQ(query(database, insert), "") << insert;
        EXPECT_NE(query(database, insert).find("UNIQUE constraint failed"), std::string::npos) << insert;
    }
    EXPECT_EQ(query(database, "SELECT * FROM [Global Data]"), "K|v\n");
}

// A second run keeps the register and its data source as they are, and other sources in the file.
TEST(InitDb, NeverOverwritesARegisterOrItsDataSource) {
    const InitDb init("again");
    std::ofstream(init.odbcIni) << "[Other]\nDriver=SQLite3\nDatabase=/elsewhere.db\n";
    const std::string database = init.folder + "/home/TILMA32.db";
    ASSERT_EQ(init.run(), 0);
    query(database, "INSERT INTO Farms (NAME) VALUES ('Kept')");
    const std::string first = init.ini();
    ASSERT_EQ(init.run(), 0);
    EXPECT_EQ(query(database, "SELECT NAME FROM Farms"), "Kept\n");
    EXPECT_EQ(init.ini(), first);
    EXPECT_EQ(first.rfind("[Other]\nDriver=SQLite3\nDatabase=/elsewhere.db\n", 0), 0u);
}
