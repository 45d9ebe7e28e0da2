#pragma once

#include "tilma/platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every test gets a register of its own: a database made by scripts/init-db from the schema and the
// seed, and a private ODBC file naming it as "TILMA32 Database" (ODBCINI points at it). The
// registers are SQLite files, or databases on a throw-away PostgreSQL server when the test program
// runs for that engine (TILMA_TEST_ENGINE=postgresql; the server's connection settings come in
// TILMA_TEST_POSTGRES, and without them every test of the program is skipped). The driver manager
// reads a data source once per process, so a test program connects to registers of one engine only.
namespace tilma::db::test {

enum class Engine { SQLite, PostgreSQL };

// The engine of this test program's registers.
Engine testEngine();
// The throw-away PostgreSQL server's connection settings; empty when there is none.
std::string postgresServer();

struct Register {
    Engine engine = Engine::SQLite;
    std::string folder;   // the register's own folder, with its ODBC file
    std::string database; // the database file, or the database's name on the server
    std::string odbcIni;
};

// Makes a fresh register in <scratch>/<name> and points ODBCINI at its ODBC file.
Register freshRegister(const std::string& name);
Register freshRegister(const std::string& name, Engine engine);

// Takes the register's database away (its file, or the database on the server), or puts it back.
void removeDatabase(const Register& r);
void restoreDatabase(const Register& r);

// An empty database of that name on the throw-away server, made anew; its full name.
std::string emptyServerDatabase(const std::string& name);
// The command line that runs scripts/init-db with `arguments` (TILMASQL of this build for it).
std::string initDbCommand(const std::string& arguments);

// Points ODBCINI at an ODBC file that names no data source.
void withoutDataSource(const std::string& name);

// Runs SQL on a register outside the library (with the sqlite3 tool, or psql after the suite's own
// translation, so that the SQL is written as the library's statements are): one line per row,
// values separated by '|'. Texts come back as stored (UTF-8); a real reads as its engine prints it.
// The first form is for a database of this program's engine.
std::string query(const std::string& database, const std::string& sql);
std::string query(const Register& r, const std::string& sql);

// The register's tables and views, lower case, sorted, one per line. The names of a table's columns
// in their order, lower case, joined with ','; their declared types (upper case, as SQLite keeps
// them; PostgreSQL's names, such as "DOUBLE PRECISION").
std::string tableNames(const Register& r);
std::string columnNames(const Register& r, const std::string& table);
std::string columnType(const Register& r, const std::string& table, const std::string& column);

// The test's connection to its fresh register, closed again however the test ends. Message boxes
// are recorded, not shown.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The query on this test's database.
    std::string sql(const std::string& statement) const { return query(register_, statement); }
    bool onPostgreSQL() const { return register_.engine == Engine::PostgreSQL; }

    // Adds a farm and a field through the library and makes them current with model `model`;
    // returns the field ID.
    std::string addFarmAndField(const std::string& farm, const std::string& field,
                                const std::string& model = "TESTMOD");

    Register register_;
    platform::ScriptedMessageBoxes boxes_;
};

// Closes the connection whatever its user count.
void disconnectAll();

// Another desktop holding the register while the object lives: a sqlite3 process with an open
// BEGIN EXCLUSIVE on the database file (SQLite registers only), so that every statement of this
// process fails after the data source's busy timeout.
class RegisterLock {
public:
    // `readsGoOn`: only writes wait (another desktop in the middle of writing); otherwise reads too.
    explicit RegisterLock(const Register& r, bool readsGoOn = false);
    ~RegisterLock();
    RegisterLock(const RegisterLock&) = delete;
    RegisterLock& operator=(const RegisterLock&) = delete;
    // True once the lock is held.
    bool held() const { return held_; }
    // Lets the register go again.
    void release();

private:
    int pid_ = -1;
    int input_ = -1;
    bool held_ = false;
};

// The PostgreSQL server ends every connection of this process to the register's database, as when
// it is stopped: the next statement finds the server gone.
void dropServerConnections(const Register& r);

// Shortens the register's busy timeout in its ODBC file (SQLite waits that long for a lock before a
// statement fails); takes effect at the next connection.
void shortenBusyTimeout(const Register& r, int milliseconds);

} // namespace tilma::db::test
