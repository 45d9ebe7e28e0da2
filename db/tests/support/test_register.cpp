/*
 * Makes a register for each test by copying a template that scripts/init-db builds once per engine
 * and process, writes the test's ODBC file and points ODBCINI at it. SQLite registers are files
 * under the scratch folder; PostgreSQL ones are databases named from a hash of that folder, so
 * test programs with different scratch folders use different names. Outside the library, the code
 * reaches the databases through shell commands to sqlite3, psql and TILMASQL. RegisterLock keeps a
 * sqlite3 child process in an open transaction through two pipes, and RegisterTest connects in
 * SetUp and disconnects however often is needed in TearDown.
 */
#include "test_register.h"

#include "TILMADB32.h"
#include "test_files.h"

#include "tilma/platform/cp1252.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace tilma::db::test {

namespace {

// TILMA_TEST_SCRATCH, when set, replaces the default root of every folder and ODBC file these
// helpers make.
std::string scratch() {
    const char* root = std::getenv("TILMA_TEST_SCRATCH");
    return root ? root : "/tmp/tilma-db-tests";
}

// Quotes for the shell: each single quote becomes '\'' so it closes, escapes and reopens the
// quoting, e.g. it's gives 'it'\''s'.
std::string quotedWord(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command and gives what it printed, errors included.
std::string output(const std::string& command) {
    // The exit status is ignored and a failed popen gives empty text; callers compare the printed
    // text.
    std::string text;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

// The drivers registered for this test program only, kept loaded after a disconnect so that the
// leak checker can name them in what it reports (the drivers keep a few allocations for good).
void registerDrivers() {
    // The lambda runs once per process, so the driver file is written and ODBCSYSINI set only on
    // the first call.
    static const bool registered = [] {
        const std::string folder = scratch() + "/odbc-system";
        fs::create_directories(folder);
        std::ofstream(folder + "/odbcinst.ini")
            << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nDontDLClose=1\n"
            << "[PostgreSQL ANSI]\nDescription=PostgreSQL ODBC driver\nDriver=psqlodbca.so\nDontDLClose=1\n";
        setenv("ODBCSYSINI", folder.c_str(), 1);
        return true;
    }();
    (void)registered;
}

// psql on a database of the throw-away server (later settings replace earlier ones).
std::string psql(const std::string& database) {
    // -X skips the user's psqlrc, -A and -t print bare rows with '|' between values, and
    // ON_ERROR_STOP makes a failing statement end psql with a non-zero exit;
    // client_min_messages=warning keeps notices such as those of DROP ... IF EXISTS out of the
    // output.
    return "PGOPTIONS='-c client_min_messages=warning' psql " +
           quotedWord(postgresServer() + " dbname=" + database) + " -X -q -A -t -v ON_ERROR_STOP=1";
}

void runOnServer(const std::vector<std::string>& statements) {
    // Each statement gets its own -c on the maintenance database "postgres", so psql sends them
    // one at a time in order; only the exit code is looked at.
    std::string command = psql("postgres");
    for (const std::string& statement : statements)
        command += " -c " + quotedWord(statement);
    if (std::system((command + " >/dev/null").c_str()) != 0)
        throw std::runtime_error("PostgreSQL refused: " + command);
}

// Databases of this test program on the server: named after its scratch folder, so that the
// programs running at the same time keep apart.
std::string databasePrefix() {
    // "tilma_" followed by at most eight digits; the same scratch folder gives the same prefix on
    // every call.
    return "tilma_" + std::to_string(std::hash<std::string>{}(scratch()) % 100000000);
}

void runInitDb(const Register& r, const std::string& arguments) {
    // init-db runs with ODBCINI at the register's own file; freshRegister later reads that file
    // and looks for a Database= line naming the template database.
    const std::string command =
        "ODBCINI=" + quotedWord(r.odbcIni) + " " + initDbCommand(arguments) + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("scripts/init-db failed: " + command);
}

// scripts/init-db runs once per test program and engine; every test copies what it made.
const Register& templateRegister(Engine engine) {
    // One template per engine for the whole process; references stay valid because std::map never
    // moves its elements.
    static std::map<Engine, Register> made;
    if (const auto found = made.find(engine); found != made.end())
        return found->second;
    registerDrivers();
    Register r;
    r.engine = engine;
    r.folder = scratch() + (engine == Engine::SQLite ? "/template" : "/template-postgresql");
    // Leftovers of an earlier run are removed, so init-db always starts on an empty folder.
    fs::remove_all(r.folder);
    fs::create_directories(r.folder);
    r.odbcIni = r.folder + "/odbc.ini";
    if (engine == Engine::SQLite) {
        r.database = r.folder + "/TILMA32.db";
        runInitDb(r, quotedWord(r.database));
    } else {
        r.database = databasePrefix() + "_template";
        // Makes databasePrefix() + "_template" anew, the same name as r.database above.
        emptyServerDatabase("template");
        runInitDb(r, "--postgres " + quotedWord(postgresServer() + " dbname=" + r.database));
    }
    // The template is stored only after init-db succeeded; when it throws, nothing is stored and
    // the next call tries again.
    return made.emplace(engine, r).first->second;
}

class PostgreSQLServerPresent : public ::testing::Environment {
public:
    void SetUp() override {
        // A skip in a global environment's SetUp skips every test of the program.
        if (testEngine() == Engine::PostgreSQL && postgresServer().empty())
            GTEST_SKIP()
                << "PostgreSQL runs skipped: no server (TILMA_TEST_POSTGRES is not set; scripts/test "
                   "starts one)";
    }
};
// Registered while the program loads, before main runs the tests; googletest owns the environment
// object.
[[maybe_unused]] const auto* const serverCheck =
    ::testing::AddGlobalTestEnvironment(new PostgreSQLServerPresent);

} // namespace

Engine testEngine() {
    const char* engine = std::getenv("TILMA_TEST_ENGINE");
    // Anything but exactly "postgresql", or no variable at all, means SQLite.
    return engine && std::string(engine) == "postgresql" ? Engine::PostgreSQL : Engine::SQLite;
}

std::string postgresServer() {
    const char* server = std::getenv("TILMA_TEST_POSTGRES");
    return server ? server : "";
}

Register freshRegister(const std::string& name) {
    return freshRegister(name, testEngine());
}

Register freshRegister(const std::string& name, Engine engine) {
    // The template is made, or found, before this register's folder is touched.
    const Register& model = templateRegister(engine);
    Register r;
    r.engine = engine;
    r.folder = scratch() + "/registers/" + name;
    // The folder is named after the test, so running the test again starts from a new copy.
    fs::remove_all(r.folder);
    fs::create_directories(r.folder);
    r.odbcIni = r.folder + "/odbc.ini";
    if (engine == Engine::SQLite) {
        r.database = r.folder + "/TILMA32.db";
        fs::copy_file(model.database, r.database);
    } else {
        // One name for every register of the program: the driver manager reads a data source once
        // per process, so the database behind it stays the same one, made anew for each test.
        r.database = databasePrefix() + "_register";
        // The _away name is dropped too, in case a test took its database away and did not put it
        // back; FORCE ends the connections that would block the drop, and CREATE ... TEMPLATE
        // copies the template database.
        runOnServer({"DROP DATABASE IF EXISTS " + r.database + " WITH (FORCE)",
                     "DROP DATABASE IF EXISTS " + r.database + "_away WITH (FORCE)",
                     "CREATE DATABASE " + r.database + " TEMPLATE " + model.database});
    }
    // The template's ODBC file is copied with only the database changed: at + 9 skips "Database=",
    // e.g. ".../template/TILMA32.db" becomes ".../registers/Suite.Test/TILMA32.db".
    std::string ini = tilma::test::fileBytes(model.odbcIni);
    const size_t at = ini.find("Database=" + model.database);
    ini.replace(at + 9, model.database.size(), r.database);
    std::ofstream(r.odbcIni) << ini;
    // From here on the library's connections in this process read the new file.
    setenv("ODBCINI", r.odbcIni.c_str(), 1);
    return r;
}

std::string emptyServerDatabase(const std::string& name) {
    const std::string database = databasePrefix() + "_" + name;
    runOnServer({"DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", "CREATE DATABASE " + database});
    return database;
}

std::string initDbCommand(const std::string& arguments) {
    // TILMASQL_PROGRAM and TILMA_SOURCE_DIR are macros this build defines.
    return "TILMASQL=" + quotedWord(TILMASQL_PROGRAM) + " " +
           quotedWord(TILMA_SOURCE_DIR "/scripts/init-db") + " " + arguments;
}

void removeDatabase(const Register& r) {
    // SQLite renames the file to ".away", PostgreSQL renames the database to "_away";
    // restoreDatabase renames it back.
    if (r.engine == Engine::SQLite)
        fs::rename(r.database, r.database + ".away");
    else
        runOnServer({"ALTER DATABASE " + r.database + " RENAME TO " + r.database + "_away"});
}

void restoreDatabase(const Register& r) {
    if (r.engine == Engine::SQLite)
        fs::rename(r.database + ".away", r.database);
    else
        runOnServer({"ALTER DATABASE " + r.database + "_away RENAME TO " + r.database});
}

void withoutDataSource(const std::string& name) {
    registerDrivers();
    const std::string folder = scratch() + "/registers/" + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The file names a source of another name, so "TILMA32 Database" cannot be found.
    std::ofstream(folder + "/odbc.ini")
        << "[Some Other Source]\nDriver=SQLite3\nDatabase=" << folder << "/x.db\n";
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
}

std::string query(const std::string& database, const std::string& sql) {
    // Only the engine and the database are filled in; query reads nothing else.
    Register r;
    r.engine = testEngine();
    r.database = database;
    return query(r, sql);
}

std::string query(const Register& r, const std::string& sql) {
    if (r.engine == Engine::SQLite) {
        // The SQL goes through a file next to the database; -bail makes sqlite3 stop at the first
        // failing statement, and the added ";" ends the last one.
        const std::string path = r.database + ".query";
        std::ofstream(path) << sql << ";\n";
        return output("sqlite3 -bail " + quotedWord(r.database) + " < " + quotedWord(path));
    }
    // The statements as the library would send them: written in Windows-1252 like its own.
    const std::string path = scratch() + "/" + r.database + ".query";
    std::ofstream(path) << platform::utf8ToCp1252(sql) << ";\n";
    return output(quotedWord(TILMASQL_PROGRAM) + " postgresql " + quotedWord(path) + " | " +
                  psql(r.database));
}

std::string tableNames(const Register& r) {
    if (r.engine == Engine::SQLite)
        return query(
            r, "SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
               "'sqlite%' ORDER BY lower(name)");
    // Only the public schema, and only plain tables ('r') and views ('v').
    return output(
        psql(r.database) + " -c " +
        quotedWord("SELECT relname FROM pg_class JOIN pg_namespace ON pg_namespace.oid = relnamespace "
                   "WHERE nspname = 'public' AND relkind IN ('r', 'v') ORDER BY relname"));
}

std::string columnNames(const Register& r, const std::string& table) {
    if (r.engine == Engine::SQLite)
        return query(r, "SELECT lower(group_concat(name, ',')) FROM pragma_table_info('" + table + "')");
    return output(
        psql(r.database) + " -c " +
        quotedWord("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = "
                   "(SELECT oid FROM pg_class WHERE relname = lower('" +
                   table + "') AND relkind IN ('r', 'v')) AND attnum > 0 AND NOT attisdropped"));
}

std::string columnType(const Register& r, const std::string& table, const std::string& column) {
    if (r.engine == Engine::SQLite)
        return query(r, "SELECT type FROM pragma_table_info('" + table + "') WHERE lower(name)=lower('" +
                            column + "')");
    return output(
        psql(r.database) + " -c " +
        quotedWord("SELECT upper(format_type(atttypid, atttypmod)) FROM pg_attribute WHERE attrelid = "
                   "(SELECT oid FROM pg_class WHERE relname = lower('" +
                   table + "') AND relkind = 'r') AND attname = lower('" + column + "')"));
}

void disconnectAll() {
    // Connected, the library answers 0 for a block that cannot exist; without a connection 3. A
    // connection that failed to open still counts its user, whom one more disconnect takes away.
    while (TDB_SetActiveBlock(-1) != 3)
        TDB_DisconnectFromDatabase();
    TDB_DisconnectFromDatabase();
}

RegisterLock::RegisterLock(const Register& r, bool readsGoOn) {
    // For other engines nothing is started and held() stays false.
    if (r.engine != Engine::SQLite)
        return;
    // The parent writes to input[1], which the child reads as standard input; the child's standard
    // output goes to output[1] and the parent reads it from output[0].
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // After the dup2 steps the child closes all four originals; if it kept input[1] open, it would
    // never see the end of its input and would not end.
    for (int fd : {input[0], input[1], output[0], output[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::string program = "sqlite3", database = r.database;
    char* argv[] = {program.data(), database.data(), nullptr};
    const bool spawned = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends, so closing input_ later is the child's end of input, and
    // fgets sees end of file if the child dies.
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    // input_ is already set, so release() still closes the write end after a failed spawn.
    if (!spawned) {
        pid_ = -1;
        close(output[0]);
        return;
    }
    // The lock is held once the tool has taken it and said so.
    const std::string begin =
        std::string(readsGoOn ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE") + ";\n.print locked\n";
    // held_ is true only when the whole command was written and the first line the tool prints
    // reads "locked"; fgets waits until then.
    held_ = write(input_, begin.data(), begin.size()) == ssize_t(begin.size());
    if (FILE* said = fdopen(output[0], "r")) {
        char line[64] = "";
        held_ = held_ && std::fgets(line, sizeof line, said) && std::string(line) == "locked\n";
        // This also closes output[0]; only input_ stays open to the child.
        std::fclose(said);
    } else {
        close(output[0]);
        held_ = false;
    }
}

RegisterLock::~RegisterLock() {
    release();
}

void RegisterLock::release() {
    if (input_ >= 0)
        close(input_); // the tool reads the end of its input, rolls back and ends
    input_ = -1;
    // Waiting for the child to exit means the lock is gone when release() returns; the reset
    // fields make a second call do nothing.
    if (pid_ > 0)
        waitpid(pid_, nullptr, 0);
    pid_ = -1;
    held_ = false;
}

void dropServerConnections(const Register& r) {
    // pid <> pg_backend_pid() spares the psql session that runs this statement.
    runOnServer({"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + r.database +
                 "' AND pid <> pg_backend_pid()"});
}

void shortenBusyTimeout(const Register& r, int milliseconds) {
    std::string ini = tilma::test::fileBytes(r.odbcIni);
    // Only the first "Timeout=" line is changed, e.g. "Timeout=100000" becomes "Timeout=200"; a
    // file without one is left as it is.
    const size_t at = ini.find("Timeout=");
    if (at == std::string::npos)
        return;
    // When the line is the last one with no newline, end is npos and replace clamps the count, so
    // the text is replaced to its end.
    const size_t end = ini.find('\n', at);
    ini.replace(at, end - at, "Timeout=" + std::to_string(milliseconds));
    std::ofstream(r.odbcIni, std::ios::trunc) << ini;
}

void RegisterTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    register_ = freshRegister(std::string(info->test_suite_name()) + "." + info->name());
    // No farm, field or model is current at the start of a test; addFarmAndField sets them with
    // the same call.
    TDB_RegisterInfo("", "", "");
    // On failure, the texts of the message boxes recorded so far are printed.
    ASSERT_EQ(TDB_ConnectToDatabase(), 1) << ::testing::PrintToString(boxes_.texts());
}

void RegisterTest::TearDown() {
    disconnectAll();
}

std::string RegisterTest::addFarmAndField(const std::string& farm, const std::string& field,
                                          const std::string& model) {
    EXPECT_EQ(TDB_AddFarm(farm.c_str()), 1);
    // The highest farm ID is taken as the one just added; the query prints "7\n", and the cut
    // keeps "7".
    const std::string farmID = sql("SELECT MAX(ID) FROM Farms");
    const std::string farmText = farmID.substr(0, farmID.find('\n'));
    EXPECT_EQ(TDB_AddField(field.c_str(), farmText.c_str()), 1);
    // The library fills the field ID into this 32-byte buffer.
    char fieldID[32] = {};
    EXPECT_EQ(TDB_GetFieldID(field.c_str(), farmText.c_str(), fieldID, sizeof fieldID), 1);
    TDB_RegisterInfo(farmText.c_str(), fieldID, model.c_str());
    return fieldID;
}

} // namespace tilma::db::test
