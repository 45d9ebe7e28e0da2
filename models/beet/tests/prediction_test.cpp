// Whole predictions and their report, compared line for line with files worked out by an independent
// program outside the repository (Python, written from the model's description: the same quadrature
// and minimiser, cross-checked there by adaptive Simpson integration and a dense scan of the spacing).
#include "diagram.h"
#include "prediction.h"
#include "report.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tilma::beet;

namespace {

// Answers as the three settings dialogs keep them. The demo drill: a 1.83 m bed, six single-line
// coulters 0.05 m wide at 0.3 m, 100 days, 40 - 45 mm, 80 % germination, field factor 0.8, seed by the
// million at 60.00.
Inputs demoDrill() {
    return inputsFrom("100\t1.83\t0.3\t0.05\t1. Single\t0\t\t\t\t6\t", "40 - 45\t80\t0.8\t",
                      "1500\t5\tMillion Seeds\t60\t\t\t16\t120\t250\t220\t180\t150\t120\t90\t60\t");
}

// Two groups 0.9 m apart of three triple-line coulters 0.1 m wide at 0.25 m, 120 days, 45 - 50 mm,
// seed by the kilogram.
Inputs groupedDrill() {
    return inputsFrom("120\t1.83\t0.25\t0.1\t3. Triple\t1\t2\t0.9\t3\t\t", "45 - 50\t85\t0.75\t",
                      "1200\t3\t1Kg of Seeds\t\t\t300\t18.5\t100\t160\t210\t190\t150\t110\t80\t50\t");
}

} // namespace

TEST(Prediction, BestSpacingOfEachRowClassAsTheIndependentProgramFindsIt) {
    struct Case {
        const char* drill;
        Inputs inputs;
        std::vector<double> halfSpacings;
    };
    const Case cases[] = {
        {"demo", demoDrill(), {0.03653956310338742, 0.03612498458871247}},
        {"grouped",
         groupedDrill(),
         {0.04341302543576756, 0.04934271419366236, 0.04840704507454613, 0.06244687277115741}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drill);
        const Prediction p = predict(c.inputs);
        ASSERT_EQ(p.classes.size(), c.halfSpacings.size());
        for (std::size_t i = 0; i < p.classes.size(); ++i) {
            EXPECT_TRUE(p.classes[i].sown);
            EXPECT_NEAR(p.classes[i].halfSpacing, c.halfSpacings[i], 1e-12) << i;
        }
    }
}

TEST(Prediction, ReportRowsAsTheIndependentProgramWritesThem) {
    struct Case {
        const char* file;
        Inputs inputs;
    };
    const Case cases[] = {{"demo-drill.expected", demoDrill()}, {"grouped-drill.expected", groupedDrill()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(reportLines(c.inputs, predict(c.inputs)),
                  tilma::test::fileLines(std::string(TEST_DATA_DIR "/") + c.file));
    }
}

TEST(Prediction, ADrillWithoutRowClassesReportsNoSeedAndNoShares) {
    // Groups of one single-line coulter have no classes: nothing is sown, no grade has a share of
    // nothing, and the income is the fixed costs lost.
    Inputs in = demoDrill();
    in.drill.grouped = true;
    in.drill.groups = 3;
    in.drill.groupDistance = 0.5;
    in.drill.perGroup = 1;
    const Prediction p = predict(in);
    EXPECT_TRUE(p.classes.empty());
    EXPECT_EQ(p.seeds, 0.0);
    const std::vector<std::string> rows = reportLines(in, p);
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        ",0,,0,Rows adjacent to wheeling:,64,0.0 Seeds per metre of row,0,,0"),
              rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "40 - 45,131,0.0,131,0.0,131,250.00,131,0.00,131"),
              rows.end());
    EXPECT_EQ(rows.back(), ",0,,0,Total nett income for field:,64,\xA3-1500.00 per ha,0,,0");
}

TEST(Diagram, CoultersAndGroupsStandCentredInTheBed) {
    Drill d = demoDrill().drill;
    const std::vector<double> single = coulterCentres(d);
    const std::vector<double> expected = {-0.75, -0.45, -0.15, 0.15, 0.45, 0.75};
    ASSERT_EQ(single.size(), expected.size());
    for (std::size_t i = 0; i < single.size(); ++i)
        EXPECT_NEAR(single[i], expected[i], 1e-12);

    // Groups at -0.45 and 0.45, their coulters 0.25 apart.
    d = groupedDrill().drill;
    const std::vector<double> grouped = coulterCentres(d);
    const std::vector<double> inGroups = {-0.7, -0.45, -0.2, 0.2, 0.45, 0.7};
    ASSERT_EQ(grouped.size(), inGroups.size());
    for (std::size_t i = 0; i < grouped.size(); ++i)
        EXPECT_NEAR(grouped[i], inGroups[i], 1e-12);
}

TEST(Diagram, MeasuresTheWheelsAndTheLastPairOfCoultersOrGroups) {
    struct Case {
        const char* drill;
        Drill d;
        std::vector<std::string> labels;
        double lastFrom, lastTo;
        int sownLines;
    };
    Drill lone = demoDrill().drill;
    lone.coulters = 1;
    const Case cases[] = {
        {"demo",
         demoDrill().drill,
         {"Distance between tractor wheels 1.830 m", "Distance Between Coulters 0.300 m"},
         0.45,
         0.75,
         6},
        {"grouped",
         groupedDrill().drill,
         {"Distance between tractor wheels 1.830 m", "Distance Between Groups 0.900 m"},
         -0.45,
         0.45,
         18},
        {"one coulter", lone, {"Distance between tractor wheels 1.830 m"}, -0.915, 0.915, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drill);
        const std::vector<DiagramMark> marks = diagramMarks(c.d);
        std::vector<std::string> labels;
        const DiagramMark* lastArrow = nullptr;
        int sown = 0;
        for (const DiagramMark& m : marks) {
            if (m.kind == DiagramMark::kText)
                labels.push_back(m.text);
            if (m.kind == DiagramMark::kArrow)
                lastArrow = &m;
            // Sown lines are the marks below the ground.
            if (m.kind == DiagramMark::kLine && m.y2 < -0.9)
                ++sown;
        }
        EXPECT_EQ(labels, c.labels);
        ASSERT_NE(lastArrow, nullptr);
        EXPECT_NEAR(lastArrow->x1, c.lastFrom, 1e-12);
        EXPECT_NEAR(lastArrow->x2, c.lastTo, 1e-12);
        EXPECT_EQ(sown, c.sownLines);
    }
}
