#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>

// What a shared object offers other modules, and what its C header promises.
namespace tilma::test {

// The names the shared object at `path` exports (its defined dynamic symbols, as nm reads them; C++
// names demangled when `demangled`); empty when it cannot be read.
inline std::set<std::string> exportedSymbols(const std::string& path, bool demangled = false) {
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only ") + (demangled ? "-C" : "--format=posix") +
                                " '" + path + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text = line;
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            // posix: "name type value size"; demangled: "value type name with blanks".
            names.insert(demangled
                             ? text.substr(std::min(text.size(), text.find(' ', text.find(' ') + 1) + 1))
                             : text.substr(0, text.find(' ')));
        }
        pclose(pipe);
    }
    return names;
}

// The functions a C header declares with `macro` in front: "TILMADB_API int TDB_AddFarm(" gives
// TDB_AddFarm.
inline std::set<std::string> declaredExports(const std::string& header, const std::string& macro) {
    std::set<std::string> names;
    const std::regex declaration("^" + macro + R"(\s+[^(]*?\b(\w+)\s*\()");
    std::ifstream in(header);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, declaration))
            names.insert(match[1]);
    }
    return names;
}

} // namespace tilma::test
