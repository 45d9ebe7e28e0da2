#include "test_register.h"

#include "TILMADB32.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tilma::db::test {

namespace {

std::string scratch() {
    const char* root = std::getenv("TILMA_TEST_SCRATCH");
    return root ? root : "/tmp/tilma-db-tests";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The driver registered for this test program only, kept loaded after a disconnect so that the
// leak checker can name it in what it reports (the driver keeps a few allocations for good).
void registerDriver() {
    static const bool registered = [] {
        const std::string folder = scratch() + "/odbc-system";
        fs::create_directories(folder);
        std::ofstream(folder + "/odbcinst.ini")
            << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nDontDLClose=1\n";
        setenv("ODBCSYSINI", folder.c_str(), 1);
        return true;
    }();
    (void)registered;
}

// scripts/init-db runs once per test program; every test copies what it made.
const Register& templateRegister() {
    static const Register made = [] {
        registerDriver();
        Register r;
        r.folder = scratch() + "/template";
        fs::remove_all(r.folder);
        fs::create_directories(r.folder);
        r.database = r.folder + "/TILMA32.db";
        r.odbcIni = r.folder + "/odbc.ini";
        const std::string command = "ODBCINI='" + r.odbcIni + "' '" TILMA_SOURCE_DIR "/scripts/init-db' '" +
                                    r.database + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("scripts/init-db failed");
        return r;
    }();
    return made;
}

} // namespace

Register freshRegister(const std::string& name) {
    const Register& model = templateRegister();
    Register r;
    r.folder = scratch() + "/registers/" + name;
    fs::remove_all(r.folder);
    fs::create_directories(r.folder);
    r.database = r.folder + "/TILMA32.db";
    r.odbcIni = r.folder + "/odbc.ini";
    fs::copy_file(model.database, r.database);
    std::string ini = readFile(model.odbcIni);
    const size_t at = ini.find(model.database);
    ini.replace(at, model.database.size(), r.database);
    std::ofstream(r.odbcIni) << ini;
    setenv("ODBCINI", r.odbcIni.c_str(), 1);
    return r;
}

void withoutDataSource(const std::string& name) {
    registerDriver();
    const std::string folder = scratch() + "/registers/" + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder + "/odbc.ini")
        << "[Some Other Source]\nDriver=SQLite3\nDatabase=" << folder << "/x.db\n";
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
}

std::string query(const std::string& database, const std::string& sql) {
    const std::string path = database + ".query";
    std::ofstream(path) << sql << ";\n";
    const std::string command = "sqlite3 -bail '" + database + "' < '" + path + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        pclose(pipe);
    }
    return output;
}

void disconnectAll() {
    // Connected, the library answers 0 for a block that cannot exist; without a connection 3. A
    // connection that failed to open still counts its user, whom one more disconnect takes away.
    while (TDB_SetActiveBlock(-1) != 3)
        TDB_DisconnectFromDatabase();
    TDB_DisconnectFromDatabase();
}

void RegisterTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    register_ = freshRegister(std::string(info->test_suite_name()) + "." + info->name());
    TDB_RegisterInfo("", "", "");
    ASSERT_EQ(TDB_ConnectToDatabase(), 1) << ::testing::PrintToString(boxes_.texts());
}

void RegisterTest::TearDown() {
    disconnectAll();
}

std::string RegisterTest::addFarmAndField(const std::string& farm, const std::string& field,
                                          const std::string& model) {
    EXPECT_EQ(TDB_AddFarm(farm.c_str()), 1);
    const std::string farmID = sql("SELECT MAX(ID) FROM Farms");
    const std::string farmText = farmID.substr(0, farmID.find('\n'));
    EXPECT_EQ(TDB_AddField(field.c_str(), farmText.c_str()), 1);
    char fieldID[32] = {};
    EXPECT_EQ(TDB_GetFieldID(field.c_str(), farmText.c_str(), fieldID, sizeof fieldID), 1);
    TDB_RegisterInfo(farmText.c_str(), fieldID, model.c_str());
    return fieldID;
}

} // namespace tilma::db::test
