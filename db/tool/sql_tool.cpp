/*
 * Reads the command line, collects the SQL of the named files (or standard input), splits it into
 * statements and prints each one as toEngine translates it for the chosen engine. With --schema,
 * the engine's preamble statements come first. Options are read in any position, and the first
 * word that is not an option must name the engine.
 */
#include "sql_tool.h"

#include "dialect.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace tilma::db {

namespace {

// Printed on standard output for --help (exit 0), and on standard error for wrong usage (exit 2).
constexpr char kUsage[] = "Usage:\n"
                          "  TILMASQL [--schema] ENGINE [SCRIPT.sql]...\n"
                          "      print the scripts' statements (standard input without SCRIPT.sql) in the\n"
                          "      dialect of ENGINE, sqlite or postgresql, each ending in \";\" on a line of\n"
                          "      its own; --schema first prints what the engine needs before the schema.\n";

struct EngineName {
    const char* name;
    Engine engine;
};
constexpr EngineName kEngines[] = {{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}};

} // namespace

int runSqlTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    bool schema = false, unknownOption = false;
    std::vector<std::string> words;
    // --help or -h ends the run at once, even when other arguments are wrong; a lone "-" counts as
    // a word, not an option.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        if (arg == "--schema")
            schema = true;
        else if (arg.size() > 1 && arg[0] == '-')
            unknownOption = true;
        else
            words.push_back(arg);
    }
    const EngineName* engine = nullptr;
    // Only the first word can name the engine, and it must match exactly, so "SQLite" is wrong
    // usage.
    for (const EngineName& e : kEngines)
        if (!words.empty() && words[0] == e.name)
            engine = &e;
    if (!engine || unknownOption) {
        err << kUsage;
        return 2;
    }

    std::string script;
    // Only the engine given: the script is standard input up to its end.
    if (words.size() == 1) {
        script.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        for (size_t i = 1; i < words.size(); ++i) {
            std::ifstream file(words[i], std::ios::binary);
            if (!file) {
                err << "TILMASQL: cannot read " << words[i] << "\n";
                return 1;
            }
            script.append(std::istreambuf_iterator<char>(file), {});
            // A statement closes after each file, so a file whose last statement lacks ";" does
            // not run into the first statement of the next file.
            script += "\n;\n";
        }
    }

    // Everything is translated before anything is written, and then written in one go.
    std::ostringstream text;
    if (schema)
        for (const std::string& statement : schemaPreamble(engine->engine))
            text << statement << ";\n";
    for (const std::string& statement : scriptStatements(script))
        text << toEngine(engine->engine, statement) << ";\n";
    out << text.str();
    return 0;
}

} // namespace tilma::db
