#pragma once

#include <string>
#include <string_view>

// The statements are written once, in the dialect of a desktop database (bracketed names with
// blanks, DELETE with a column list, #MM/DD/YYYY# dates). Before a statement is sent it is translated
// into the dialect of the engine actually connected, and values read back are turned into the
// suite's Windows-1252 texts.
namespace tilma::db {

enum class Engine {
    Desktop, // the dialect the statements are written in: sent unchanged
    SQLite,
};

// The engine behind a connection, from the name its driver reports.
Engine engineFromName(std::string_view dbmsName);

// A finished statement in the engine's dialect. For SQLite:
//   DELETE <columns> FROM t ...      ->  DELETE FROM t ...
//   UPDATE t SET t.c = ...           ->  UPDATE t SET c = ...
//   #MM/DD/YYYY#                     ->  'YYYY-MM-DD 00:00:00'
//   'YYYY/MM/DD HH:MM:SS'            ->  'YYYY-MM-DD HH:MM:SS' (so stored dates read back as dates)
// and the text goes from Windows-1252 to UTF-8. The inside of other string literals is never touched.
std::string toEngine(Engine engine, std::string_view statement);

// A text read from the engine, as the suite's Windows-1252.
std::string fromEngine(Engine engine, std::string_view value);

} // namespace tilma::db
