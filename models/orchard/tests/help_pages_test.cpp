// The orchard models' help: every topic a model's dialog names ("@0008ORVA.CHM") has its page in
// help/ORVA, and every link between the pages leads to one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kPages = fs::path(TILMA_SOURCE_DIR) / "help" / "ORVA";

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every match of the pattern's first group in the files below a folder with the given extensions.
std::set<std::string> matches(const fs::path& folder, const std::regex& pattern,
                              std::set<std::string> extensions) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || !extensions.count(entry.path().extension().string()))
            continue;
        const std::string text = textOf(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
            found.insert((*m)[1]);
    }
    return found;
}

} // namespace

TEST(OrchardHelp, EveryTopicTheModelsNameHasItsPage) {
    const std::set<std::string> topics = matches(fs::path(TILMA_SOURCE_DIR) / "models",
                                                 std::regex("\"@\\d(\\d{3})ORVA\\.CHM"), {".cpp", ".h"});
    EXPECT_GE(topics.size(), 8u); // the frame's four, the scab, fireblight, nectria and mildew configurations
    for (const std::string& topic : topics)
        EXPECT_TRUE(fs::exists(kPages / (std::to_string(std::stoi(topic)) + ".html"))) << "topic " << topic;
    EXPECT_TRUE(fs::exists(kPages / "index.html"));
}

TEST(OrchardHelp, LinksBetweenThePagesLeadToPages) {
    const std::set<std::string> links = matches(kPages, std::regex("href=\"([^\"#]+)\""), {".html"});
    EXPECT_FALSE(links.empty());
    for (const std::string& link : links)
        EXPECT_TRUE(fs::exists(kPages / link)) << link;
}
