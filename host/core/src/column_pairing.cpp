// Pairing columns by their names.

#include "tilma/host/column_pairing.h"

#include "tilma/platform/text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace tilma::host {

// Builds the key two column names must share to pair. It trims the name, drops a trailing
// bracketed unit, drops a trailing unit word from the list below, then lowercases and removes
// blanks, underscores, hyphens and tabs. Example: "Air_Temp degC" loses "degC" and becomes
// "airtemp"; "Temp (C)" becomes "temp".
std::string nameKey(std::string_view name) {
    std::string text(platform::trimmed(name));
    // A unit in brackets at the end.
    if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
        const char open = text.back() == ')' ? '(' : '[';
        // at > 0 keeps a name that is nothing but a bracketed text, such as "(mm)", from being cut
        // to nothing.
        if (const std::size_t at = text.rfind(open); at != std::string::npos && at > 0)
            text.erase(at);
    }
    // A unit word after the last blank or underscore.
    static constexpr std::string_view kUnits[] = {"c",
                                                  "degc",
                                                  "\xB0"
                                                  "c",
                                                  "f",
                                                  "degf",
                                                  "\xB0"
                                                  "f",
                                                  "mm",
                                                  "%",
                                                  "pct",
                                                  "rh",
                                                  "min",
                                                  "mins",
                                                  "h",
                                                  "hrs"};
    const std::string trimmed(platform::trimmed(text));
    // The unit word is matched lowercased, so "MM" and "mm" are both dropped; a name that is only
    // one word has no gap and keeps it.
    if (const std::size_t gap = trimmed.find_last_of(" _"); gap != std::string::npos && gap > 0) {
        std::string last = trimmed.substr(gap + 1);
        for (char& c : last)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(std::begin(kUnits), std::end(kUnits), last) != std::end(kUnits))
            text = trimmed.substr(0, gap);
    }
    std::string key;
    for (const char c : text)
        if (c != ' ' && c != '_' && c != '-' && c != '\t')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Reorders both lists so that index i of sources pairs with index i of archives for i below the
// returned count. Unpaired sources and then unpaired archives follow in their old order. Example:
// sources {"Rain mm", "Temp (C)"} and archives {"temp", "wind"} become {"Temp (C)", "Rain mm"} and
// {"temp", "wind"}, returning 1.
int pairByName(std::vector<std::string>& sources, std::vector<std::string>& archives) {
    std::vector<std::string> pairedSources, pairedArchives, otherArchives;
    for (const std::string& archive : archives) {
        const std::string key = nameKey(archive);
        const auto alike = std::find_if(sources.begin(), sources.end(), [&key](const std::string& source) {
            // An archive whose key is empty, such as "__", never pairs, even with a source whose
            // key is also empty.
            return !key.empty() && nameKey(source) == key;
        });
        if (alike == sources.end()) {
            otherArchives.push_back(archive);
            continue;
        }
        pairedSources.push_back(*alike);
        pairedArchives.push_back(archive);
        // The matched source is removed so a second archive with the same key pairs with a
        // different source or none.
        sources.erase(alike);
    }
    const int made = static_cast<int>(pairedArchives.size());
    pairedSources.insert(pairedSources.end(), sources.begin(), sources.end());
    pairedArchives.insert(pairedArchives.end(), otherArchives.begin(), otherArchives.end());
    sources = std::move(pairedSources);
    archives = std::move(pairedArchives);
    return made;
}

} // namespace tilma::host
