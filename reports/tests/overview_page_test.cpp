// The overview pages: what a farm's page holds, and how a real browser lays it out at a phone's width.
#include "tilma/reports/overview_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

using namespace tilma;

namespace {

// A farm with long names and sentences and texts that must stay text.
advice::OverviewFarm farm() {
    advice::OverviewFarm farm{"7", "Hill <Farm> & Sons", {}};
    advice::OverviewCell scab;
    scab.modelId = "SCABMOD";
    scab.modelName = "Scab";
    scab.reportNumber = 42;
    scab.advice.level = advice::Level::High;
    scab.advice.sentence = "14 leaf and 13 fruit scab infection periods since the spray of 20 May (Captan "
                           "\"extra\"); the worst, 5 Apr 09:00, scabs 99.17 % of leaves.";
    scab.advice.lastReading = 17'500'000;
    advice::OverviewCell mildew = scab;
    mildew.modelId = "MILDMOD";
    mildew.modelName = "Mildew";
    scab.advice.outlook = {17'499'000, 3, advice::Level::Moderate,
                           "Scab infection likely on Thu 14 from rain in the forecast."};
    advice::OverviewCell fire = scab;
    fire.modelId = "FIREMOD";
    fire.modelName = "Fireblight";
    fire.advice.level = advice::Level::NotRun;
    fire.advice.problem = "the table FIRETAB.ODD is cut: 3 of 20 rows";
    farm.fields.push_back({"12",
                           "North Orchard with a rather long name",
                           {{17'400'000, "Captan", "protectant"}},
                           {scab, fire, mildew}});
    return farm;
}

// The page in a frame 390 CSS pixels wide, a phone's width (a browser without a window keeps its own
// window at least 500 wide), and a script that writes the right edge of the frame's widest element and
// the frame's width into the outer page.
std::string measuringPage(const std::string& page) {
    std::string quoted;
    for (const char c : page)
        quoted += c == '&' ? std::string("&amp;") : c == '"' ? std::string("&quot;") : std::string(1, c);
    return "<!DOCTYPE html><html><body style=\"margin:0\">\n"
           "<iframe id=\"phone\" style=\"width:390px;height:800px;border:0\" srcdoc=\"" +
           quoted + "\"></iframe>\n" + R"(<script>
document.getElementById('phone').addEventListener('load', function () {
  var widest = 0;
  this.contentDocument.querySelectorAll('body *').forEach(function (e) {
    widest = Math.max(widest, e.getBoundingClientRect().right);
  });
  document.body.setAttribute('data-widest', Math.ceil(widest));
  document.body.setAttribute('data-window', this.contentWindow.innerWidth);
});
</script>
</body></html>
)";
}

// The widest element's right edge and the frame's width, as Debian's chromium lays the page out at a
// phone's width; nothing when the browser gives no measure.
std::optional<std::pair<int, int>> measuredAtPhoneWidth(const std::string& page) {
    const std::string path = std::string(std::getenv("TILMA_TEST_SCRATCH")) + "/overview-page.html";
    std::ofstream(path) << measuringPage(page);
    const std::string command = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                                "--virtual-time-budget=1000 --dump-dom 'file://" +
                                path + "' 2>/dev/null";
    FILE* browser = ::popen(command.c_str(), "r");
    if (!browser)
        return std::nullopt;
    std::string dom;
    std::array<char, 4096> buffer;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), browser)) > 0;)
        dom.append(buffer.data(), read);
    ::pclose(browser);
    std::smatch found;
    if (!std::regex_search(dom, found, std::regex(R"re(data-widest="(\d+)" data-window="(\d+)")re")))
        return std::nullopt;
    return std::pair{std::stoi(found[1]), std::stoi(found[2])};
}

bool browserAvailable() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

} // namespace

TEST(OverviewPage, HoldsEachCellsPartsTheLastSprayAndALineForTheActionAsText) {
    const std::string page = reports::overviewPage(farm(), "/nonexistent", "..", "2026/12/13 07:00");
    EXPECT_EQ(reports::overviewPageName(farm()), "FARM7.HTM");
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    EXPECT_NE(page.find("@page { size: A4;"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<h1>Hill &lt;Farm&gt; &amp; Sons: today's advice</h1>"), std::string::npos);
    EXPECT_NE(page.find("<th>Field</th><th>Model</th><th>Level</th><th>Advice</th><th>Weather</th><th>Next 3 "
                        "days</th><th>Last spray</th><th class=\"action\">Action taken</th>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr class=\"level-high\"><td>North Orchard with a rather long name</td><td>Scab</td>"
                        "<td class=\"level\" data-heading=\"Level\">high</td>"),
              std::string::npos);
    EXPECT_NE(page.find("(Captan &quot;extra&quot;)"), std::string::npos);
    EXPECT_NE(
        page.find("<tr class=\"level-notrun\"><td>North Orchard with a rather long name</td><td>Fireblight"
                  "</td><td class=\"level\" data-heading=\"Level\">not run</td><td data-heading=\"Advice\">"
                  "the table FIRETAB.ODD is cut: 3 of 20 rows</td><td data-heading=\"Weather\"></td>"
                  "<td data-heading=\"Next 3 days\"></td>"),
        std::string::npos);
    // The outlook of a run into the forecast, with its level; a run without a forecast says so.
    EXPECT_NE(
        page.find("<td data-heading=\"Next 3 days\">moderate: Scab infection likely on Thu 14 from rain "
                  "in the forecast.</td>"),
        std::string::npos);
    EXPECT_NE(page.find("<td data-heading=\"Next 3 days\">No forecast</td>"), std::string::npos);
    EXPECT_NE(page.find("<td data-heading=\"Last spray\">"), std::string::npos);
    EXPECT_NE(page.find("Captan (protectant)</td><td class=\"action\"></td></tr>"), std::string::npos);
}

// At 390 CSS pixels nothing is wider than the window; the same page without its style sheet is, so the
// measure measures.
TEST(OverviewPage, ABrowserAtAPhonesWidthShowsNothingWiderThanTheWindow) {
    if (!browserAvailable())
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    const std::string page = reports::overviewPage(farm(), "/nonexistent", "..", "2026/12/13 07:00");
    const auto phone = measuredAtPhoneWidth(page);
    ASSERT_TRUE(phone) << "the browser gave no measure";
    EXPECT_EQ(phone->second, 390);
    EXPECT_LE(phone->first, phone->second);

    std::string wide = page;
    const std::size_t style = wide.find("<style>");
    wide.erase(style, wide.find("</style>") - style + 8);
    const auto table = measuredAtPhoneWidth(wide);
    ASSERT_TRUE(table);
    EXPECT_GT(table->first, table->second);
}
