// Writing comma-separated text.

#include "csv_file.h"

#include "tilma/platform/file_replacement.h"

#include <charconv>
#include <string_view>

namespace tilma::tools {

namespace {

// A text a spreadsheet would run as a formula: one starting with '=', '+', '-' or '@', or with a tab
// or a carriage return (which some read past), unless the whole text is a number. On a shared
// register the text is anybody's: it must not run in another adviser's spreadsheet.
bool readAsFormula(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
        return false;
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    double number = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return failure != std::errc() || end != digits.data() + digits.size();
}

} // namespace

std::string csvLine(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ',';
        // Such a text is written as text: a leading apostrophe, which spreadsheets do not show.
        const std::string value = readAsFormula(values[i]) ? "'" + values[i] : values[i];
        if (value.find_first_of(",\"\r\n") == std::string::npos) {
            line += value;
            continue;
        }
        line += '"';
        for (const char c : value) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

bool writeCsvFile(const std::string& path, const std::vector<std::string>& header,
                  const std::vector<std::vector<std::string>>& rows, std::string& why) {
    std::string text = csvLine(header);
    for (const auto& row : rows)
        text += csvLine(row);
    if (!platform::replaceFileContent(path, text)) {
        why = "The file " + path + " could not be written.";
        return false;
    }
    return true;
}

} // namespace tilma::tools
