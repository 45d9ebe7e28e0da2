// Writing comma-separated text.

#include "csv_file.h"

#include "tilma/platform/file_replacement.h"

#include <charconv>
#include <string_view>

namespace tilma::tools {

std::string csvLine(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& value = values[i];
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
