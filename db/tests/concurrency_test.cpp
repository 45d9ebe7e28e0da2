// Two desktops on one register, as two real processes doing the same work at the same moment.
#include "TILMADB32.h"
#include "test_files.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

using namespace tilma::db::test;

namespace {

struct Round {
    int registered = 0, report = 0;
};

std::vector<Round> roundsOf(const std::string& path) {
    std::vector<Round> rounds;
    std::ifstream in(path);
    for (int i, registered, report; in >> i >> registered >> report;)
        rounds.push_back({registered, report});
    return rounds;
}

} // namespace

using TwoDesktops = RegisterTest;

// Each adds the same 200 answer columns and takes the same 200 report numbers: every call succeeds,
// one of the two adds each column (1) and the other finds it (4), both get the same number, and the
// register has one question row and one report row for each.
TEST_F(TwoDesktops, RegisterQuestionsAndTakeReportNumbersTogetherWithoutFailureOrDuplicate) {
    constexpr int kRounds = 200;
    const std::string field = addFarmAndField("Shared", "North");
    const std::string farm = sql("SELECT FARM_ID FROM Fields WHERE ID=" + field).substr(0, field.size());
    disconnectAll();

    const std::string folder = tilma::test::freshScratchFolder("two-desktops");
    const std::string start = folder + "/start";
    std::ostringstream command;
    command << "w='" << REGISTER_WORKER << "'; "
            << "\"$w\" " << farm << ' ' << field << ' ' << kRounds << " '" << folder << "/a' '" << start
            << "' & a=$!; "
            << "\"$w\" " << farm << ' ' << field << ' ' << kRounds << " '" << folder << "/b' '" << start
            << "' & b=$!; "
            << "sleep 0.3; touch '" << start << "'; wait $a; ra=$?; wait $b; rb=$?; exit $((ra * 10 + rb))";
    const int status = std::system(command.str().c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "tens: the first desktop's exit code, ones: the second's";

    const std::vector<Round> a = roundsOf(folder + "/a"), b = roundsOf(folder + "/b");
    ASSERT_EQ(a.size(), size_t(kRounds));
    ASSERT_EQ(b.size(), size_t(kRounds));
    std::set<int> reports;
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_EQ(std::set<int>({a[i].registered, b[i].registered}), std::set<int>({1, 4})) << "round " << i;
        EXPECT_GT(a[i].report, 0) << "round " << i;
        EXPECT_EQ(a[i].report, b[i].report) << "round " << i;
        reports.insert(a[i].report);
    }
    EXPECT_EQ(reports.size(), size_t(kRounds));
    const std::string rounds = std::to_string(kRounds) + "\n";
    EXPECT_EQ(sql("SELECT COUNT(*), COUNT(DISTINCT [Column]) FROM [Fields Columns]"),
              std::to_string(kRounds) + "|" + rounds);
    EXPECT_EQ(sql("SELECT COUNT(*), COUNT(DISTINCT ModelID) FROM Reports"),
              std::to_string(kRounds) + "|" + rounds);
    const std::string columns = columnNames(register_, "Fields");
    EXPECT_EQ(std::count(columns.begin(), columns.end(), ','), 3 + kRounds) << "four columns of its own";
}
