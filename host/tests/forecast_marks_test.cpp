#include "host_test_support.h"
#include "tilma/host/forecast_marks.h"

#include "MODSVC32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace tilma::host;
namespace fs = std::filesystem;

namespace {

// The records of an annotation file: type, and for lines x1, for texts their text.
struct Mark {
    int type;
    double x;
    std::string text;
    int line = 0;
};

std::vector<Mark> marks(const std::string& bytes) {
    std::vector<Mark> found;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        std::int16_t type, length;
        std::memcpy(&type, bytes.data() + at, 2);
        std::memcpy(&length, bytes.data() + at + 2, 2);
        if (length < 4 || at + static_cast<std::size_t>(length) > bytes.size())
            break;
        Mark mark{type, 0, ""};
        std::memcpy(&mark.x, bytes.data() + at + 4, 8);
        if (type == 3) {
            mark.text = bytes.substr(at + 30, static_cast<std::size_t>(length) - 30);
            std::int16_t line;
            std::memcpy(&line, bytes.data() + at + 26, 2);
            mark.line = line;
        }
        found.push_back(mark);
        at += static_cast<std::size_t>(length);
    }
    return found;
}

} // namespace

// A run that read forecast weather: the graph gets the seam's line and words on top of the model's own
// annotations, the table rows from the seam on are marked, and estimated wetness is said on the graph.
TEST(ForecastMarks, GraphsAndTablesShowWhereTheForecastBegins) {
    EXPECT_EQ(forecastLabel("2004/03/02 00:00:00"), "Forecast from 02 Mar 2004 00:00");
    const std::string folder = test::dir(TRH_DIR_SITES) + "/marks";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Outputs go to the active user's folder, which the host never sets: the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    ODM_Reset("F1");
    ODS_Open("F1");
    ODS_SetGraphTitle("Scab");
    ODS_SetNumSets(1);
    ODS_SetNumPoints(48);
    ODS_SetXAxisStyle(256);
    char start[] = "2004/03/01 00:00:00";
    ODS_SetStartDate(TRH_DateToMinutes(start));
    ODS_SetStartDateInterval(60);
    ODS_SetGraphicAnnotations(1);
    GSA_Reset("GRAPH");
    GSA_Text("GRAPH", -1e-80, -1e-80, " Conidia", 0, 0, 0);
    ODS_WriteFile("GRAPH");
    ODM_WriteRecord("F1", "GRAPH", 0, 0, 100, 100);
    ODS_Open("F1");
    ODS_SetGraphTitle("Table");
    ODS_SetNumSets(2);
    ODS_SetNumPoints(3);
    ODS_WriteFile("TABLE");
    ODM_WriteRecord("F1", "TABLE", 0, 0, 100, 100);
    tilma::test::writeBytes(folder + "/GRAPH.ODD", "1\n");
    tilma::test::writeBytes(folder + "/TABLE.ODD", "01 Mar 2004 23:00,131,  1.00,131,\n"
                                                   "02 Mar 2004 00:00,131,  2.00,131,\n"
                                                   "Total,131,  3.00,131,\n");
    ASSERT_TRUE(fs::exists(folder + "/F1.ODM"));

    EXPECT_EQ(markRunOutputs(folder + "/F1.ODM", "2004/03/02 00:00:00", true), 2);
    const std::vector<Mark> graph = marks(tilma::test::fileBytes(folder + "/GRAPH.ODA"));
    ASSERT_EQ(graph.size(), 4u);
    EXPECT_EQ(graph[0].text, " Conidia");
    EXPECT_EQ(graph[1].type, 1);
    EXPECT_EQ(graph[1].x, 24);
    // Both notes join the model's legend, which the report places clear of the data.
    EXPECT_EQ(graph[2].text, "Forecast from 02 Mar 2004 00:00");
    EXPECT_EQ(graph[2].line, 1) << "the line after the model's legend";
    EXPECT_EQ(graph[3].text, "leaf wetness estimated from humidity");
    EXPECT_EQ(graph[3].line, 2);
    EXPECT_EQ(tilma::test::fileBytes(folder + "/TABLE.ODD"), "01 Mar 2004 23:00,131,  1.00,131,\n"
                                                             "02 Mar 2004 00:00 (forecast),131,  2.00,131,\n"
                                                             "Total,131,  3.00,131,\n");
    // A seam outside the graph's hours draws nothing there; without forecast or estimate nothing changes.
    EXPECT_EQ(markRunOutputs(folder + "/F1.ODM", "", false), 0);
    EXPECT_EQ(markRunOutputs(folder + "/F1.ODM", "2005/01/01 00:00:00", false), 0);
    EXPECT_EQ(marks(tilma::test::fileBytes(folder + "/GRAPH.ODA")).size(), 4u);
    fs::current_path(before);
}
