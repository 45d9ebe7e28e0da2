#include "test_files.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tilma::db::test;

namespace {

// scripts/init-db with a Home and an ODBC file of its own, making the register of the test
// program's engine: a file in Home, or an empty database on the server.
struct InitDb {
    Register r;

    explicit InitDb(const std::string& name) {
        r.engine = testEngine();
        r.folder = tilma::test::freshScratchFolder("init-db/" + name);
        r.odbcIni = r.folder + "/odbc.ini";
        r.database =
            r.engine == Engine::SQLite ? r.folder + "/home/TILMA32.db" : emptyServerDatabase("init_" + name);
    }
    // Runs the script, on this register unless arguments are given; its exit status.
    int run(std::string arguments = "") const {
        if (arguments.empty() && r.engine == Engine::PostgreSQL)
            arguments = "--postgres '" + postgresServer() + " dbname=" + r.database + "'";
        const std::string command = "TILMA_HOME='" + r.folder + "/home' ODBCINI='" + r.odbcIni + "' " +
                                    initDbCommand(arguments) + " >/dev/null 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string ini() const { return tilma::test::fileBytes(r.odbcIni); }
};

} // namespace

TEST(InitDb, CreatesTheWholeSchemaWithTheSeed) {
    const InitDb init("fresh");
    ASSERT_EQ(init.run(), 0);
    const Register& r = init.r;
    EXPECT_EQ(tableNames(r),
              "data sources\ndatabase data\nevents\nevents columns\nfarms\nfarms columns\n"
              "field blocks\nfield blocks columns\nfield blocks private\nfields\nfields columns\n"
              "global data\nhelpfiles\nmet data archives\nmodel classes\nmodels\nmodels data\n"
              "reports\nschedule\nusers\n");
    EXPECT_EQ(columnNames(r, "Fields Columns"), "column,question,help,type,parameter,miniumn,maxiumn\n");
    EXPECT_EQ(columnNames(r, "Events"), "id,date,farm,field,block,source,event,run id,value_key,comments\n");
    EXPECT_EQ(columnNames(r, "Schedule"),
              "id,next run,last run,frequency,farmid,fieldid,cropid,modelid,action\n");
    EXPECT_EQ(query(r, "SELECT ID, CLASS FROM Models WHERE CLASS<>'System' ORDER BY ID; SELECT COUNT(*) FROM "
                       "Models WHERE CLASS='System' AND ID IN ('~TASK1', '~TASK2', '~TASK3', '~TASK4'); "
                       "SELECT ID FROM [Data Sources] ORDER BY ID"),
              "BEETSOW|Root\nFIREMOD|Fruit\nMILDMOD|Fruit\nNECTMOD|Fruit\nPSYLLID|Fruit\nSCABMOD|"
              "Fruit\n4\nTEXTLOG32\nTOA5LOG\n");
    EXPECT_NE(init.ini().find("[TILMA32 Database]\n"), std::string::npos);
    EXPECT_NE(init.ini().find("Database=" + r.database + "\n"), std::string::npos);
}

// What the stores rely on: the insert that follows an update is refused when the row exists, also
// when its key differs in case only.
TEST(InitDb, TheKeysTheLibraryReliesOnAreUnique) {
    const InitDb init("unique");
    ASSERT_EQ(init.run(), 0);
    const Register& r = init.r;
    const std::string refused = r.engine == Engine::SQLite ? "UNIQUE constraint failed"
                                                           : "duplicate key value violates unique constraint";
    const struct {
        const char* insert;
        const char* again;
    } cases[] = {
        {"INSERT INTO [Field Blocks Private] VALUES (1, 'M', 'K', 'v')",
         "INSERT INTO [Field Blocks Private] VALUES (1, 'm', 'k', 'w')"},
        {"INSERT INTO [Models Data] VALUES ('M', 'K', 'v')",
         "INSERT INTO [Models Data] VALUES ('m', 'k', 'w')"},
        {"INSERT INTO [DataBase Data] VALUES ('K', 'v')", "INSERT INTO [DataBase Data] VALUES ('k', 'w')"},
        {"INSERT INTO HelpFiles VALUES ('F.CHM', 'T')", "INSERT INTO HelpFiles VALUES ('f.chm', 'U')"},
        {"INSERT INTO Reports (FieldID, ModelID) VALUES (1, 'M')",
         "INSERT INTO Reports (FieldID, ModelID) VALUES (1, 'm')"},
        {"INSERT INTO [Met Data Archives] (ID) VALUES ('A')",
         "INSERT INTO [Met Data Archives] (ID) VALUES ('a')"},
        {"INSERT INTO [Fields Columns] ([Column]) VALUES ('K')",
         "INSERT INTO [Fields Columns] ([Column]) VALUES ('k')"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(query(r, c.insert), "") << c.insert;
        EXPECT_NE(query(r, c.insert).find(refused), std::string::npos) << c.insert;
        EXPECT_NE(query(r, c.again).find(refused), std::string::npos) << c.again;
    }
    EXPECT_EQ(query(r, "SELECT * FROM [Global Data]"), "K|v\n");
}

// A second run keeps the register and its data source as they are, and other sources in the file.
TEST(InitDb, NeverOverwritesARegisterOrItsDataSource) {
    const InitDb init("again");
    std::ofstream(init.r.odbcIni) << "[Other]\nDriver=SQLite3\nDatabase=/elsewhere.db\n";
    ASSERT_EQ(init.run(), 0);
    query(init.r, "INSERT INTO Farms (NAME) VALUES ('Kept')");
    const std::string first = init.ini();
    ASSERT_EQ(init.run(), 0);
    EXPECT_EQ(query(init.r, "SELECT NAME FROM Farms"), "Kept\n");
    EXPECT_EQ(init.ini(), first);
    EXPECT_EQ(first.rfind("[Other]\nDriver=SQLite3\nDatabase=/elsewhere.db\n", 0), 0u);
}

// A server setting it does not know is a usage error; a server it cannot reach fails; neither
// writes a data source.
TEST(InitDb, ShortOrUnreachableServersWriteNoDataSource) {
    const InitDb init("unreachable");
    EXPECT_EQ(init.run("--postgres 'host=127.0.0.1 colour=blue dbname=x'"), 2);
    EXPECT_EQ(init.run("--postgres 'host=127.0.0.1 user=me'"), 2) << "no database named";
    EXPECT_EQ(init.run("--postgres"), 2);
    EXPECT_EQ(init.run("--postgres 'host=127.0.0.1 port=1 dbname=x connect_timeout=5'"), 2)
        << "connect_timeout is no setting";
    EXPECT_EQ(init.run("--postgres 'host=127.0.0.1 port=1 dbname=x'"), 1);
    EXPECT_FALSE(fs::exists(init.r.odbcIni));
}

// A password never stands on psql's command line, which every local user sees: psql (here a stand-in
// that notes how it was called) finds it in a password file of the user's eyes only, gone afterwards.
TEST(InitDb, APasswordReachesPsqlThroughAPrivateFileOnly) {
    const InitDb init("password");
    const std::string bin = init.r.folder + "/bin";
    fs::create_directories(bin);
    const std::string notes = init.r.folder + "/psql-calls";
    std::ofstream(bin + "/psql") << "#!/bin/sh\n"
                                    "printf '%s\\n' \"$*\" >>'"
                                 << notes
                                 << "'\n"
                                    "stat -c %a \"$PGPASSFILE\" >>'"
                                 << notes
                                 << "'\n"
                                    "cat \"$PGPASSFILE\" >>'"
                                 << notes
                                 << "'\n"
                                    "echo t\n";
    fs::permissions(bin + "/psql", fs::perms::owner_all);
    const std::string command = "PATH='" + bin + ":'\"$PATH\" TMPDIR='" + init.r.folder + "' ODBCINI='" +
                                init.r.odbcIni + "' " +
                                initDbCommand("--postgres 'host=db.example port=5433 dbname=reg user=ann "
                                              "password=se:cr\\et'") +
                                " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    const std::vector<std::string> calls = tilma::test::fileLines(notes);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("host=db.example port=5433 dbname=reg user=ann -X -q", 0), 0u) << calls[0];
    EXPECT_EQ(calls[0].find("se:cr"), std::string::npos);
    EXPECT_EQ(calls[1], "600");
    EXPECT_EQ(calls[2], "*:*:*:*:se\\:cr\\\\et");
    EXPECT_EQ(std::distance(fs::directory_iterator(init.r.folder), {}), 3) << "bin, the notes, the ODBC file";
}
